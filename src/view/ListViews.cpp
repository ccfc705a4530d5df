// The list view in its four styles (icons, small icons, list, report with
// columns) over an item model that reads the items where they are, so a list
// of a million rows shows as fast as one of ten; and the tree view.
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ImgList.h"
#include "view/Desktop.h"
#include "view/QtBridge.h"
#include "view/ViewKinds.h"

namespace zb::view {

namespace {

// Table model over the list's items: row i is item i, column 0 its caption, and column c its sub
// item c-1.
class TItemModel : public QAbstractTableModel {
public:
    TItemModel(TListView& list, TControlView& view, QObject* parent)
        : QAbstractTableModel(parent), list_(list), view_(view) {}

    // The view goes before its widget: the model shows nothing from then on.
    void Detach() {
        beginResetModel();
        detached_ = true;
        rows_ = 0;
        endResetModel();
    }

    // The shape last shown; the list may have changed since, until Reset.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns_; }
    QVariant data(const QModelIndex& index, int role) const override {
        // rows_ can be ahead of the list until Reset, so rows past the current count show nothing.
        if (detached_ || !index.isValid() || index.row() >= list_.Items()->Count()) return {};
        TListItem* item = list_.Items()->Item(index.row());
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            if (column == 0) return Q(item->Caption());
            TStrings* sub = item->SubItems();
            // Column 2 shows sub item 1; an item with fewer sub items shows an empty string there.
            return column - 1 < sub->Count() ? Q(sub->Strings(column - 1)) : QString();
        }
        case Qt::CheckStateRole:
            if (column == 0 && list_.Checkboxes()) return item->Checked() ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::DecorationRole: {
            if (column != 0 || item->ImageIndex() < 0) return {};
            // Icon style draws from LargeImages, the other styles from SmallImages. A negative
            // index, a missing list or a failed GetBitmap shows no picture.
            const bool large = list_.ViewStyle() == TViewStyle::vsIcon;
            auto* images = dyn_cast<TCustomImageList>(large ? list_.LargeImages() : list_.SmallImages());
            TBitmap picture;
            if (images && images->GetBitmap(item->ImageIndex(), &picture)) return ToQPixmap(picture);
            return {};
        }
        default: return {};
        }
    }
    // Only horizontal sections within the Columns count get captions.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (detached_ || orientation != Qt::Horizontal || role != Qt::DisplayRole ||
            section >= list_.Columns()->Count())
            return {};
        return Q(list_.Columns()->Items(section)->Caption());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // After detaching, rows stay enabled and selectable, but check boxes and editing go away.
        if (detached_) return f;
        if (index.column() == 0 && list_.Checkboxes()) f |= Qt::ItemIsUserCheckable;
        if (index.column() == 0 && !list_.ReadOnly()) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // The row is checked against the current item count, since rows_ may be stale.
        if (detached_ || !index.isValid() || index.row() >= list_.Items()->Count()) return false;
        TListItem* item = list_.Items()->Item(index.row());
        TListView* list = &list_;
        if (role == Qt::CheckStateRole) {
            const bool on = value.toInt() == Qt::Checked;
            // The change runs as a desktop action on the item; true only says it was handed over,
            // not how the item took it.
            view_.Desktop().Act([item, on] { item->SetChecked(on); });
            return true;
        }
        if (role == Qt::EditRole) {
            const std::string text = U(value.toString());
            view_.Desktop().Act([list, item, text] { list->EditCaption(item, text); });
            return true;
        }
        return false;
    }
    void Reset() {
        if (detached_) return;
        beginResetModel();
        Measure();
        endResetModel();
    }

private:
    void Measure() {
        rows_ = list_.Items()->Count();
        // Report style shows one column per list column, but at least one: a report with no
        // columns still shows captions. Other styles always have one column.
        columns_ = list_.ViewStyle() == TViewStyle::vsReport ? std::max(1, list_.Columns()->Count()) : 1;
    }

    TListView& list_;
    TControlView& view_;
    bool detached_ = false;
    // list_ is declared before these, so it is bound when they read the list.
    int rows_ = list_.Items()->Count();
    int columns_ = list_.ViewStyle() == TViewStyle::vsReport ? std::max(1, list_.Columns()->Count()) : 1;
};

class TListViewView : public TControlView {
public:
    using TControlView::TControlView;
    // The list may outlive this view; the model stops reading it.
    ~TListViewView() override {
        if (model_) model_->Detach();
    }

    void Changed(const std::string& property) override {
        // Items and header changes reset the model on the next Refresh. ItemState only refreshes
        // selection, without a reset.
        if (property == "Items" || property == "ShowColumnHeaders") itemsDirty_ = true;
        if (property == "Items" || property == "ItemState" || property == "ShowColumnHeaders")
            return Desktop().Defer(this);
        if (property == "ViewStyle") {
            // A new style needs a different kind of item view, so it is rebuilt at once and the
            // model reset on refresh.
            itemsDirty_ = true;
            MakeItemView();
            return Desktop().Defer(this);
        }
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        auto* list = dyn_cast<TListView>(&Control());
        // Before CreateWidget there is no item view to refresh.
        if (!list || !items_) return;
        // syncing_ keeps the selection made below from coming back through Selected as the user's.
        syncing_ = true;
        if (itemsDirty_) model_->Reset();
        itemsDirty_ = false;
        // Headers and column widths exist only in the report tree; a width of zero or less leaves
        // the column as it is.
        if (auto* tree = dynamic_cast<QTreeView*>(items_)) {
            tree->header()->setVisible(list->ShowColumnHeaders());
            for (int c = 0; c < list->Columns()->Count(); ++c) {
                const int width = list->Columns()->Items(c)->Width();
                if (width > 0) tree->setColumnWidth(c, width);
            }
        }
        items_->setSelectionMode(list->MultiSelect() ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
        // Each selected item selects its whole row across every model column, and ClearAndSelect
        // drops any row no longer selected.
        QItemSelection selection;
        const std::vector<TListItem*> all = list->Items()->List();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->Selected()) {
                const QModelIndex at = model_->index(static_cast<int>(i), 0);
                selection.select(at, model_->index(static_cast<int>(i), model_->columnCount({}) - 1));
            }
        items_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // The focused item becomes current without changing the selection.
        if (TListItem* focused = list->ItemFocused())
            items_->selectionModel()->setCurrentIndex(model_->index(focused->Index(), 0),
                                                      QItemSelectionModel::NoUpdate);
        syncing_ = false;
    }
    // Keyboard focus goes to the inner item view, not to the box around it.
    QWidget* FocusWidget() const override { return items_ ? static_cast<QWidget*>(items_) : Widget(); }
    // Arrows, page keys, Home, End and Space are left to the item view itself.
    bool NativeKey(Word key) const override {
        return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_PRIOR ||
               key == VK_NEXT || key == VK_HOME || key == VK_END || key == VK_SPACE;
    }
    QAbstractItemView* ItemView() const { return items_; }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* box = new QWidget(parent);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        // Owned by the widget, which Qt frees after this view is gone.
        model_ = new TItemModel(*static_cast<TListView*>(&Control()), *this, box);
        box_ = box;
        MakeItemView();
        return box;
    }
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }

private:
    void MakeItemView() {
        auto* list = dyn_cast<TListView>(&Control());
        if (!list || !box_) return;
        // The old item view goes with its selection model and connections; Qt removes a deleted
        // widget from the layout.
        delete items_;
        if (list->ViewStyle() == TViewStyle::vsReport) {
            auto* tree = new QTreeView(box_);
            tree->setModel(model_);
            tree->setRootIsDecorated(false);
            tree->setUniformRowHeights(true);
            tree->setAllColumnsShowFocus(true);
            tree->header()->setStretchLastSection(false);
            tree->header()->setSectionsClickable(true);
            // Header clicks past the list's columns are ignored.
            QObject::connect(tree->header(), &QHeaderView::sectionClicked, [this, list](int section) {
                if (section < list->Columns()->Count()) Act([list, section] { list->ColumnClick(section); });
            });
            items_ = tree;
        } else {
            auto* view = new QListView(box_);
            view->setModel(model_);
            // Only icon style uses icon mode; list style flows top to bottom, the other non-report
            // styles left to right, all wrapping.
            view->setViewMode(list->ViewStyle() == TViewStyle::vsIcon ? QListView::IconMode : QListView::ListMode);
            view->setFlow(list->ViewStyle() == TViewStyle::vsList ? QListView::TopToBottom : QListView::LeftToRight);
            view->setWrapping(true);
            view->setUniformItemSizes(true);
            items_ = view;
        }
        items_->setObjectName(QStringLiteral("Items"));
        if (items_->model() != model_) items_->setModel(model_);
        items_->setEditTriggers(QAbstractItemView::DoubleClicked);
        items_->setSelectionBehavior(QAbstractItemView::SelectRows);
        box_->layout()->addWidget(items_);
        // The connection is made anew for each item view, since the previous one went with the
        // deleted view.
        QObject::connect(items_->selectionModel(), &QItemSelectionModel::selectionChanged,
                         [this](const QItemSelection& on, const QItemSelection& off) { Selected(on, off); });
    }
    // The person selected or deselected rows: the items take it (and may refuse).
    void Selected(const QItemSelection& on, const QItemSelection& off) {
        auto* list = dyn_cast<TListView>(&Control());
        if (syncing_ || !list) return;
        std::vector<std::pair<TListItem*, bool>> changes;
        // Deselections are listed before selections, so a row in both ends selected. Only column-0
        // indexes count, since each row spans every column, and rows past the item count are
        // skipped.
        for (const QModelIndex& i : off.indexes())
            if (i.column() == 0 && i.row() < list->Items()->Count())
                changes.emplace_back(list->Items()->Item(i.row()), false);
        for (const QModelIndex& i : on.indexes())
            if (i.column() == 0 && i.row() < list->Items()->Count())
                changes.emplace_back(list->Items()->Item(i.row()), true);
        Act([&changes] {
            for (auto& [item, selected] : changes) item->SetSelected(selected);
        });
        // The items may refuse a change, so a refresh is deferred to show what they took.
        Desktop().Defer(this);
    }

    QPointer<TItemModel> model_;
    QWidget* box_ = nullptr;
    QAbstractItemView* items_ = nullptr;
    bool itemsDirty_ = false;  // the model was just set on the view
};

// The tree tells nothing of its nodes' changes: it is shown as it is when
// built and whenever the person acts on it.
class TTreeViewView : public TControlView {
public:
    using TControlView::TControlView;

    // The whole tree is rebuilt from the roots on each refresh, and nodes_ is refilled to map
    // items back to nodes.
    void Refresh() override {
        TControlView::Refresh();
        auto* tree = dyn_cast<TTreeView>(&Control());
        if (!tree) return;
        // syncing_ keeps clear and setCurrentItem from reporting a selection the user did not
        // make.
        syncing_ = true;
        Tree()->clear();
        nodes_.clear();
        for (TTreeNode* root : tree->Items()->Roots()) Add(root, nullptr);
        syncing_ = false;
    }
    // Unlike the list view, Space is not left to the native tree.
    bool NativeKey(Word key) const override {
        return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_PRIOR ||
               key == VK_NEXT || key == VK_HOME || key == VK_END;
    }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        QObject::connect(tree, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* current) {
            auto* view = dyn_cast<TTreeView>(&Control());
            if (syncing_ || !view || !current) return;
            // An item missing from nodes_ gives a null node.
            TTreeNode* node = nodes_.value(current);
            Act([view, node] { view->SetSelected(node); });
        });
        return tree;
    }
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }

private:
    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(Widget()); }
    // Nodes are added depth first, with children added before the item's expansion is set. If
    // several nodes are selected, the last one added stays current.
    void Add(TTreeNode* node, QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree());
        item->setText(0, Q(node->Text()));
        nodes_.insert(item, node);
        for (int i = 0; i < node->Count(); ++i) Add(node->Item(i), item);
        item->setExpanded(node->Expanded());
        if (node->Selected()) Tree()->setCurrentItem(item);
    }
    QHash<QTreeWidgetItem*, TTreeNode*> nodes_;
};

}  // namespace

std::unique_ptr<TControlView> MakeListViewView(TFormView& f, TControl& c) {
    return std::make_unique<TListViewView>(f, c);
}
std::unique_ptr<TControlView> MakeTreeViewView(TFormView& f, TControl& c) {
    return std::make_unique<TTreeViewView>(f, c);
}

}  // namespace zb::view
