// Page controls: the tabs of the visible pages above the page area, the
// pages themselves where the control lays them out. A suite page control
// paints its tabs as the control describes (the active one bold, in the
// caption colours).
#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>

#include "platform/ui/ComCtrls.h"
#include "view/Desktop.h"
#include "view/QtBridge.h"
#include "view/ViewKinds.h"

namespace zb::view {

namespace {

// A tab bar that, with captionColours, paints every tab itself instead of through the style. The
// active tab is inset 2 pixels on each side, filled in the active caption colour and drawn in
// bold. Inactive tabs use the inactive caption colours, with their text moved 2 pixels down.
class TTabs : public QTabBar {
public:
    TTabs(QWidget* parent, bool captionColours) : QTabBar(parent), captionColours_(captionColours) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!captionColours_) return QTabBar::paintEvent(event);
        QPainter p(this);
        for (int i = 0; i < count(); ++i) {
            const bool active = i == currentIndex();
            QRect r = tabRect(i);
            if (active) r.adjust(2, 2, -2, -2);
            p.fillRect(r, ToQColor(active ? clActiveCaption : clInactiveCaption));
            QFont f = font();
            f.setBold(active);
            p.setFont(f);
            p.setPen(ToQColor(active ? clCaptionText : clInactiveCaptionText));
            if (!active) r.setTop(r.top() + 2);
            p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, tabText(i));
        }
    }

private:
    bool captionColours_;
};

// Shows a page control as an area widget whose top strip is a tab bar listing the control's tabs.
// The bar is rebuilt from the model, and a tab the person picks goes back to the model as
// SelectTab.
class TPageControlView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        // A change to the tab list or the active page rebuilds the bar; a change of Bounds only
        // moves and resizes it.
        if (property == "ActivePage" || property == "Children" || property == "Tabs") ShowTabs();
        if (property == "Bounds") PlaceTabs();
        TControlView::Changed(property);
    }
    void Refresh() override {
        TControlView::Refresh();
        ShowTabs();
    }
    QWidget* FocusWidget() const override { return tabs_; }
    // The tabs, one caption a line.
    std::optional<std::string> ShownText() const override {
        std::string texts;
        // Each caption is followed by "\n", so tabs "A" and "B" give "A\nB\n". ModelText builds
        // the same form from the model so the two can be compared.
        for (int i = 0; i < tabs_->count(); ++i) texts += U(tabs_->tabText(i)) + "\n";
        return texts;
    }
    std::optional<std::string> ModelText() const override {
        auto* pages = dyn_cast<TPageControl>(&Control());
        if (!pages) return std::nullopt;
        std::string texts;
        for (int i = 0; i < pages->TabCount(); ++i) texts += pages->PageForTab(i)->Caption() + "\n";
        return texts;
    }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        auto* area = new QWidget(parent);
        // Caption colours are used only for controls whose class chain holds "TExtPageControl".
        tabs_ = new TTabs(area, ClassIs(&Control(), "TExtPageControl"));
        tabs_->setObjectName(QStringLiteral("Tabs"));
        tabs_->setDrawBase(true);
        tabs_->setExpanding(false);
        tabs_->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(tabs_, &QTabBar::currentChanged, [this](int index) {
            auto* pages = dyn_cast<TPageControl>(&Control());
            // syncing_ drops the signals that ShowTabs' own rebuild emits. Picking the tab that is
            // already the model's TabIndex does nothing.
            if (syncing_ || !pages || index == pages->TabIndex()) return;
            Act([pages, index] { pages->SelectTab(index); });
            // Rebuilding from the model afterwards makes the bar show whatever tab the model ended
            // on.
            ShowTabs();  // a refused change puts the tab back
        });
        return area;
    }

private:
    void PlaceTabs() {
        auto* pages = dyn_cast<TPageControl>(&Control());
        if (!pages || !tabs_) return;
        const TRect display = pages->DisplayRect();
        // The bar spans the control's width, and its height is the top of DisplayRect but at least
        // 1 pixel: a Top of 0 gives a 1-pixel bar.
        tabs_->setGeometry(0, 0, pages->Width(), std::max(display.Top, 1));
    }
    void ShowTabs() {
        auto* pages = dyn_cast<TPageControl>(&Control());
        if (!pages || !tabs_) return;
        syncing_ = true;
        while (tabs_->count() > 0) tabs_->removeTab(0);
        for (int i = 0; i < pages->TabCount(); ++i) tabs_->addTab(Q(pages->PageForTab(i)->Caption()));
        tabs_->setCurrentIndex(pages->TabIndex());
        PlaceTabs();
        // Raising keeps the tab bar above the page widgets that share the area.
        tabs_->raise();
        syncing_ = false;
    }

    // Owned by the area widget as its Qt parent. It is null until CreateWidget runs, and PlaceTabs
    // and ShowTabs return early while it is.
    QTabBar* tabs_ = nullptr;
};

// A page: a container whose caption and tab visibility are its page
// control's tabs.
class TTabSheetView : public TControlView {
public:
    using TControlView::TControlView;

    void Changed(const std::string& property) override {
        // A page's caption or tab visibility is part of its parent's tab list, so the parent view
        // is told to rebuild through "Tabs".
        if ((property == "Text" || property == "TabVisible") && ParentView) ParentView->Changed("Tabs");
        TControlView::Changed(property);
    }

protected:
    QWidget* CreateWidget(QWidget* parent) override { return new QWidget(parent); }
};

}  // namespace

std::unique_ptr<TControlView> MakePageControlView(TFormView& f, TControl& c) {
    return std::make_unique<TPageControlView>(f, c);
}
std::unique_ptr<TControlView> MakeTabSheetView(TFormView& f, TControl& c) {
    return std::make_unique<TTabSheetView>(f, c);
}

}  // namespace zb::view
