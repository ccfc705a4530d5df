/*
 * Builds and runs the modal lookup and date dialogs. PickRows puts one tree item per request row,
 * each tagged with its row index. Typing in the filter hides the rows that don't match, and on OK
 * the visible current row, or the visible checked rows, are returned by index. PickDay opens a
 * calendar at the proposed day and returns the chosen day in the same yyyyMMdd form. Both dialogs
 * use OkCancel, and both return an empty optional unless the dialog is accepted.
 */
#include "view/PickDialogs.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "view/QtBridge.h"

namespace zb::view {

bool RowMatches(const std::vector<std::string>& row, const std::string& filter) {
    // The filter is trimmed, so "  ab " looks for "ab", and a filter of only spaces matches every
    // row.
    const QString wanted = Q(filter).trimmed();
    if (wanted.isEmpty()) return true;
    for (const std::string& cell : row)
        if (Q(cell).contains(wanted, Qt::CaseInsensitive)) return true;
    return false;
}

namespace {

// Gives the OK and Cancel buttons fixed object names and wires them to accept and reject. The
// button box is owned by the dialog.
QDialogButtonBox* OkCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

std::optional<std::vector<size_t>> PickRows(const TLookupRequest& request) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("LookupWindow"));
    dialog.setWindowTitle(Q(request.Title));
    dialog.resize(560, 380);
    auto* layout = new QVBoxLayout(&dialog);
    auto* filter = new QLineEdit(&dialog);
    filter->setObjectName(QStringLiteral("Filter"));
    filter->setClearButtonEnabled(true);
    filter->setText(Q(request.Filter));
    auto* rows = new QTreeWidget(&dialog);
    rows->setObjectName(QStringLiteral("Rows"));
    rows->setRootIsDecorated(false);
    rows->setUniformRowHeights(true);
    QStringList headers;
    for (const std::string& c : request.Columns) headers << Q(c);
    rows->setHeaderLabels(headers);
    rows->setSelectionMode(QAbstractItemView::SingleSelection);
    for (size_t i = 0; i < request.Rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(rows);
        for (size_t c = 0; c < request.Rows[i].size(); ++c) item->setText(static_cast<int>(c), Q(request.Rows[i][c]));
        // The row index is stored in UserRole; both the filter and the final result read the
        // request row through it, not through the item's position.
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
        if (request.Multi) item->setCheckState(0, Qt::Unchecked);
    }
    rows->header()->resizeSections(QHeaderView::ResizeToContents);
    auto apply = [rows, &request](const QString& text) {
        QTreeWidgetItem* first = nullptr;
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = rows->topLevelItem(i);
            const bool shown = RowMatches(request.Rows[item->data(0, Qt::UserRole).toULongLong()], U(text));
            item->setHidden(!shown);
            if (shown && !first) first = item;
        }
        // The current row is kept while it stays visible; otherwise the first visible row becomes
        // current. When no row is visible the current row is left as it is.
        if (first && (!rows->currentItem() || rows->currentItem()->isHidden())) rows->setCurrentItem(first);
    };
    QObject::connect(filter, &QLineEdit::textChanged, apply);
    apply(filter->text());
    // A double-click picks a row and closes the dialog only in single mode; in multi mode rows are
    // chosen by their check boxes.
    if (!request.Multi) QObject::connect(rows, &QTreeWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(filter);
    layout->addWidget(rows, 1);
    layout->addWidget(OkCancel(dialog));
    // The tree is given focus at the start, so the arrow keys and Enter work on the rows.
    rows->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<size_t> picked;
    for (int i = 0; i < rows->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = rows->topLevelItem(i);
        // Rows hidden by the filter are never picked, even if they were checked before. Accepting
        // with every row filtered out gives an empty vector, not an empty optional.
        const bool chosen = request.Multi ? item->checkState(0) == Qt::Checked && !item->isHidden()
                                          : item == rows->currentItem() && !item->isHidden();
        if (chosen) picked.push_back(item->data(0, Qt::UserRole).toULongLong());
    }
    return picked;
}

std::optional<std::string> PickDay(const std::string& proposal, const std::string& title) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("DayPicker"));
    dialog.setWindowTitle(Q(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("Calendar"));
    // A proposal that is empty or doesn't parse as yyyyMMdd opens the calendar at today.
    const QDate start = QDate::fromString(Q(proposal), QStringLiteral("yyyyMMdd"));
    calendar->setSelectedDate(start.isValid() ? start : QDate::currentDate());
    // Activating a day in the calendar (a double-click, or Enter) accepts the dialog at once.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    layout->addWidget(calendar);
    layout->addWidget(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return U(calendar->selectedDate().toString(QStringLiteral("yyyyMMdd")));
}

}  // namespace zb::view
