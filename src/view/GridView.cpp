// String grids, with the editor of each column of an aligned grid: plain
// text, text with an edit button, a pick list, or a check box. The cells are
// read where they are; an edit reaches the grid through EditCell, which may
// refuse it.
#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include "platform/ui/Grids.h"
#include "view/Desktop.h"
#include "view/QtBridge.h"
#include "view/ViewKinds.h"

namespace zb::view {

namespace {

// Only aligned grids have column editors; any other grid gets a default-constructed editor for
// every column.
TColumnEditor EditorOf(const TStringGrid& grid, int col) {
    if (auto* aligned = dyn_cast<TStringAlignGrid>(const_cast<TStringGrid*>(&grid))) return aligned->ColumnEditor(col);
    return {};
}

// The checked value is the text before the first ';' of CheckValues: "Yes;No" gives "Yes". Without
// a ';', find gives npos and the whole string is taken.
std::string CheckedValue(const TColumnEditor& e) { return e.CheckValues.substr(0, e.CheckValues.find(';')); }

// Table model reading each cell from the grid when Qt asks; rows_ and cols_ hold the shape last
// announced to Qt.
class TCellModel : public QAbstractTableModel {
public:
    TCellModel(TStringGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

    // The view goes before its widget: the model shows nothing from then on.
    void Detach() {
        // The reset makes attached views drop every index before rowCount and columnCount report
        // zero.
        beginResetModel();
        detached_ = true;
        rows_ = cols_ = 0;
        endResetModel();
    }

    // The shape last shown; the grid may have changed since, until Update.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : cols_; }
    // A cell is fixed if its row is below FixedRows or its column below FixedCols: with 1 and 1,
    // all of row 0 and column 0 are fixed.
    bool Fixed(const QModelIndex& i) const { return i.row() < grid_.FixedRows() || i.column() < grid_.FixedCols(); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (detached_) return {};
        const int col = index.column(), row = index.row();
        const TColumnEditor editor = EditorOf(grid_, col);
        // Fixed cells in a check-box column still show their text; only the other cells become
        // check boxes.
        const bool check = !Fixed(index) && editor.Kind == TCellEditorKind::ceCheckBox;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return check ? QVariant() : Q(grid_.Cells(col, row));
        case Qt::CheckStateRole:
            if (!check) return {};
            // Any cell text other than the checked value, empty included, shows as unchecked.
            return grid_.Cells(col, row) == CheckedValue(editor) ? Qt::Checked : Qt::Unchecked;
        case Qt::BackgroundRole:
            if (Fixed(index)) return ToQColor(clBtnFace);
            return {};
        case Qt::ToolTipRole:
            if (auto* aligned = dyn_cast<TStringAlignGrid>(&grid_)) return Q(aligned->CellHint(col, row));
            return {};
        case Qt::FontRole:
            if (auto* aligned = dyn_cast<TStringAlignGrid>(&grid_)) return ToQFont(*aligned->EffectiveFont(col, row));
            return {};
        default: return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Fixed cells can be neither selected nor edited.
        if (detached_ || Fixed(index)) return Qt::ItemIsEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const TColumnEditor editor = EditorOf(grid_, index.column());
        // Check-box cells are never opened in an editor; Clicked toggles them instead.
        if ((grid_.Options() & goEditing) && !editor.ReadOnly && editor.Kind != TCellEditorKind::ceCheckBox)
            f |= Qt::ItemIsEditable;
        return f;
    }
    // Shows the grid afresh: its shape when that changed, its cells always.
    void Update() {
        if (detached_) return;
        // A changed shape needs a full reset, which rereads every cell as well, so the dataChanged
        // below is skipped.
        if (rows_ != grid_.RowCount() || cols_ != grid_.ColCount()) {
            beginResetModel();
            rows_ = grid_.RowCount();
            cols_ = grid_.ColCount();
            endResetModel();
            return;
        }
        // With the same shape every cell is announced as changed, from (0, 0) to the last one.
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    }

private:
    TStringGrid& grid_;
    bool detached_ = false;
    // grid_ is declared first, so it is already bound when these read the grid's shape.
    int rows_ = grid_.RowCount(), cols_ = grid_.ColCount();
};

// The editor a cell gets from its column; whatever it takes is handed to
// the grid's EditCell, which may refuse it.
class TCellDelegate : public QStyledItemDelegate {
public:
    TCellDelegate(TStringGrid& grid, TControlView& view, QObject* parent)
        : QStyledItemDelegate(parent), grid_(grid), view_(view) {}
    // Set by the view's destructor; from then on the delegate no longer touches the grid.
    bool detached = false;
    // Text typed to open the editor; empty otherwise, so the editor shows the cell's text.
    QString seed;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // After detaching, Qt's own editor is made, so nothing is read from the grid.
        if (detached) return QStyledItemDelegate::createEditor(parent, option, index);
        const TColumnEditor editor = EditorOf(grid_, index.column());
        QWidget* made = nullptr;
        if (editor.Kind == TCellEditorKind::cePickList) {
            auto* box = new QComboBox(parent);
            for (const std::string& item : editor.PickItems) box->addItem(Q(item));
            made = box;
        } else if (editor.Kind == TCellEditorKind::ceEditButton) {
            // An edit-button cell gets a row of a line edit and a small button, with focus sent on
            // to the line edit.
            auto* row = new QWidget(parent);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* line = new QLineEdit(row);
            line->setObjectName(QStringLiteral("CellText"));
            auto* button = new QToolButton(row);
            button->setObjectName(QStringLiteral("EditButton"));
            button->setText(QStringLiteral("…"));
            // The click captures the grid and desktop, not the delegate, and runs EditButtonClick
            // as a desktop action, only for aligned grids.
            TStringGrid* grid = &grid_;
            TDesktop* desktop = &view_.Desktop();
            QObject::connect(button, &QToolButton::clicked, [grid, desktop] {
                if (auto* aligned = dyn_cast<TStringAlignGrid>(grid))
                    desktop->Act([aligned] { aligned->EditButtonClick(); });
            });
            layout->addWidget(line, 1);
            layout->addWidget(button);
            row->setFocusProxy(line);
            made = row;
        } else {
            made = new QLineEdit(parent);
        }
        made->setProperty("zbNative", true);
        return made;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // A typed seed replaces the cell text: typing "a" opens the editor holding "a".
        const QString text = seed.isEmpty() ? index.data(Qt::EditRole).toString() : seed;
        if (auto* box = qobject_cast<QComboBox*>(editor)) return box->setCurrentText(text);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->setText(text);
        // The edit-button row is found through its inner line edit.
        if (auto* line = editor->findChild<QLineEdit*>()) line->setText(text);
    }
    // The model is not written: the text goes to the grid as a desktop action, and EditCell runs
    // only if MoveTo reaches the cell. The table shows the outcome on its next refresh.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (detached) return;
        QString text;
        if (auto* box = qobject_cast<QComboBox*>(editor))
            text = box->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        else if (auto* inner = editor->findChild<QLineEdit*>())
            text = inner->text();
        TStringGrid* grid = &grid_;
        const int col = index.column(), row = index.row();
        const std::string value = U(text);
        view_.Desktop().Act([grid, col, row, value] {
            if (grid->MoveTo(col, row)) grid->EditCell(value);
        });
    }

private:
    TStringGrid& grid_;
    TControlView& view_;
};

class TGridView : public TControlView {
public:
    using TControlView::TControlView;
    // The QPointers are null if Qt already freed the table; otherwise the delegate and model stop
    // using the grid, which may outlive this view.
    ~TGridView() override {
        if (delegate_) delegate_->detached = true;
        if (model_) model_->Detach();
    }

    void Changed(const std::string& property) override {
        // These changes are gathered into one deferred Refresh instead of being shown one by one.
        if (property == "Cells" || property == "ColCount" || property == "RowCount" || property == "ColWidths" ||
            property == "RowHeights" || property == "Selection")
            return Desktop().Defer(this);
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        auto* grid = Grid();
        if (!grid) return;
        // syncing_ keeps the setCurrentIndex below from coming back through MovedTo as a move made
        // by the user.
        syncing_ = true;
        model_->Update();
        for (int c = 0; c < grid->ColCount(); ++c) Table()->setColumnWidth(c, grid->ColWidths(c));
        for (int r = 0; r < grid->RowCount(); ++r) Table()->setRowHeight(r, grid->RowHeights(r));
        // Grid lines show when either the vertical or the horizontal line option is set.
        Table()->setShowGrid(grid->Options() & (goVertLine | goHorzLine));
        // Qt indexes take (row, column), while the grid names cells by (column, row).
        Table()->setCurrentIndex(model_->index(grid->Row(), grid->Col()));
        syncing_ = false;
    }
    // The table claims no key as its own.
    bool NativeKey(Word key) const override { return false; }
    // A character typed in an editable cell opens its editor with it.
    void TypedChar(const std::string& text) override {
        auto* grid = Grid();
        // Keys typed in a grid without goEditing, or at a read-only or check-box cell, open
        // nothing.
        if (!grid || !(grid->Options() & goEditing)) return;
        const QModelIndex at = model_->index(grid->Row(), grid->Col());
        if (!(model_->flags(at) & Qt::ItemIsEditable)) return;
        // The seed is set only around edit, which creates and fills the editor, and is cleared
        // before any later editor opens.
        delegate_->seed = Q(text);
        Table()->edit(at);
        delegate_->seed.clear();
    }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* grid = static_cast<TStringGrid*>(&Control());
        // Headers are hidden, so fixed rows and columns appear as ordinary cells with a
        // button-face background.
        auto* table = new QTableView(parent);
        // Owned by the widget, which Qt frees after this view is gone.
        model_ = new TCellModel(*grid, table);
        delegate_ = new TCellDelegate(*grid, *this, table);
        table->setModel(model_);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        // Only a double click, or TypedChar, opens an editor.
        table->setEditTriggers(QAbstractItemView::DoubleClicked);
        table->setItemDelegate(delegate_);
        QObject::connect(table->selectionModel(), &QItemSelectionModel::currentChanged,
                         [this](const QModelIndex& now) { MovedTo(now); });
        QObject::connect(table, &QTableView::clicked, [this](const QModelIndex& at) { Clicked(at); });
        return table;
    }
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }

private:
    TStringGrid* Grid() const { return dyn_cast<TStringGrid>(&Control()); }
    QTableView* Table() const { return static_cast<QTableView*>(Widget()); }
    // The grid may refuse the move, so a refresh is deferred to show where the grid really stands.
    void MovedTo(const QModelIndex& now) {
        auto* grid = Grid();
        if (syncing_ || !grid || !now.isValid()) return;
        const int col = now.column(), row = now.row();
        Act([grid, col, row] { grid->MoveTo(col, row); });
        Desktop().Defer(this);
    }
    // A click toggles a check box only in a check-box column of an aligned grid, and only if
    // MoveTo reaches the cell.
    void Clicked(const QModelIndex& at) {
        auto* grid = dyn_cast<TStringAlignGrid>(&Control());
        if (!grid || EditorOf(*grid, at.column()).Kind != TCellEditorKind::ceCheckBox) return;
        const int col = at.column(), row = at.row();
        Act([grid, col, row] {
            if (grid->MoveTo(col, row)) grid->ToggleCheck();
        });
    }

    // QPointer turns null once Qt frees these with the table.
    QPointer<TCellModel> model_;
    QPointer<TCellDelegate> delegate_;
};

}  // namespace

std::unique_ptr<TControlView> MakeGridView(TFormView& f, TControl& c) {
    // A control that is no string grid gets a plain container view instead.
    if (!dyn_cast<TStringGrid>(&c)) return MakeContainerView(f, c);
    return std::make_unique<TGridView>(f, c);
}

}  // namespace zb::view
