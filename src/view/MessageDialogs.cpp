/*
 * Shows each dialog request as a modal QMessageBox and turns the button pressed into the request's
 * result. Execute records the request, then sets the caption, the text with its line breaks made
 * uniform, an icon from the type and an optional font. It adds one button per request button, with
 * a Qt role from its kind and an object name from ButtonName. The first button becomes the
 * default; a Cancel button, or else the first No button, becomes the escape button. After the
 * dialog closes, the clicked button's result is returned, or a fallback when no listed button was
 * clicked.
 */
#include "view/MessageDialogs.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/Graphics.h"
#include "view/QtBridge.h"

namespace zb::view {

namespace {

// Any type not listed here gets no icon.
QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// The role decides where Qt places the button in the box; kinds not listed go in as ActionRole.
QMessageBox::ButtonRole RoleOf(TMsgDlgBtn kind) {
    switch (kind) {
    case mbYes:
    case mbOK:
    case mbAll:
    case mbYesToAll: return QMessageBox::AcceptRole;
    case mbNo:
    case mbNoToAll: return QMessageBox::NoRole;
    case mbCancel:
    case mbAbort: return QMessageBox::RejectRole;
    case mbHelp: return QMessageBox::HelpRole;
    default: return QMessageBox::ActionRole;
    }
}

// The text as a dialog shows it: line breaks of any kind as one.
QString DialogText(const std::string& text) {
    QString q = Q(text);
    // CRLF must be replaced first so that it becomes one "\n" and not two: "a\r\nb\rc" becomes
    // "a\nb\nc".
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QChar('\r'), QChar('\n'));
    return q;
}

}  // namespace

TModalResult TViewDialogs::Execute(const TDialogRequest& request) {
    // The request is recorded before the dialog opens, so Requests() lists it whatever the answer
    // turns out to be.
    requests_.push_back(request);
    QMessageBox box;
    box.setObjectName(QStringLiteral("MessageDialog"));
    box.setWindowTitle(Q(request.Caption));
    box.setText(DialogText(request.Text));
    box.setIcon(IconOf(request.Type));
    if (!request.FontName.empty()) {
        TFont font;
        font.SetName(request.FontName);
        // A height of 0 keeps the new TFont's own height.
        if (request.FontHeight != 0) font.SetHeight(request.FontHeight);
        font.SetCharset(request.FontCharset);
        box.setFont(ToQFont(font));
    }
    std::vector<std::pair<QAbstractButton*, TModalResult>> answers;
    QAbstractButton* escape = nullptr;
    for (const TDialogButton& b : request.Buttons) {
        QPushButton* button = box.addButton(Q(b.Caption), RoleOf(b.Kind));
        button->setObjectName(QString::fromLatin1(ButtonName(b.Kind)));
        answers.emplace_back(button, b.Result);
        if (answers.size() == 1) box.setDefaultButton(button);
        // Cancel takes the escape role even when a No came earlier, and only the first No is
        // considered. With Yes, No, Cancel the escape button is Cancel; with Yes, No it is No.
        if (b.Kind == mbCancel || (b.Kind == mbNo && !escape)) escape = button;
    }
    // With no request buttons the box still gets an OK so it can be closed. Its click matches no
    // answer, so the result is mrCancel.
    if (answers.empty()) box.addButton(QMessageBox::Ok);
    if (escape) box.setEscapeButton(escape);
    box.exec();
    for (const auto& [button, result] : answers)
        if (box.clickedButton() == button) return result;
    // Reached only when no listed button was clicked. The result is mrCancel if there was an
    // escape button or no buttons at all; otherwise it is the first button's result.
    return answers.empty() ? mrCancel : (escape ? mrCancel : answers.front().second);
}

}  // namespace zb::view
