// TfrmNotify: the dialog in which the user edits who is told when a queued
// job has finished, and the receivers XML the list travels in:
//
//   <?xml version="1.0" encoding="GB2312"?><Root><R1 ID=".." Name=".." Mob=".."
//     Mail=".." Type="1" Msg="YNN"/>...</Root>
//
// (Mob, Mail and Type only when set; Msg flags message, short message and
// e-mail), or "N" for nobody. Receivers are system users picked in the job
// form's lookup window, or portal users when the site runs the portal.
#pragma once

#include <cstddef>
#include <string>

#include "forms/framework/ZBForm.h"

namespace zb {

class TBitBtn;
class TMemo;
class TStringAlignGrid;

// The text that stands for an empty receivers list.
inline constexpr const char* kNoReceivers = "N";
// The largest receivers XML read; a larger text reads as no receivers.
inline constexpr std::size_t kMaxReceiversXmlBytes = std::size_t{1} << 20;

// The grid's columns.
namespace notifycol {
inline constexpr int ID = 0;
inline constexpr int Name = 1;
inline constexpr int Mobile = 2;
inline constexpr int Mail = 3;
inline constexpr int Kind = 4;
inline constexpr int Message = 5;
inline constexpr int ShortMessage = 6;
inline constexpr int EMail = 7;
inline constexpr int Count = 8;
}  // namespace notifycol

class TfrmNotify : public TZbForm {
    ZB_CLASS(TfrmNotify, TZbForm)

public:
    // The portal settings decide at creation which kind of user is offered.
    TfrmNotify(TComponent* owner, const std::string& portalFlag, const std::string& portalAddress);
    explicit TfrmNotify(TComponent* owner = nullptr) : TfrmNotify(owner, "", "") {}

    TStringAlignGrid* grReceive = nullptr;
    TMemo* me04 = nullptr;  // the hint of column 0
    TMemo* me01 = nullptr;  // the kinds of user
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;

    std::string PortalFlag;     // "Y" when the site starts the portal
    std::string PortalAddress;  // the portal's web-service address
    std::string ReceiversXml;   // built when OK is pressed

    // Fills the grid from receivers XML; a text that does not parse, or "N",
    // leaves one empty row.
    void LoadReceiversXml(const std::string& xml);
    // The receivers XML of the grid's filled rows into ReceiversXml.
    void BuildReceiversXml();
    // Fills the current row from a user picker: the lookup window's system
    // users, or the portal's users.
    void PickReceiver();

    // The kind every receiver picked here gets ("1.系统用户" or "5.Portal用户").
    std::string KindLine() const;
    // A check-box cell as a flag: "Y" when it holds "Y", otherwise "N".
    std::string CheckValue(int col, int row) const;

    void FormCreate(TObject* sender) override;
    void FormShow(TObject* sender) override;
    virtual void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
    virtual void grReceiveKeyDown(TObject* sender, Word& key, TShiftState shift);
    virtual void grReceiveEditButtonClick(TObject* sender);
    virtual void BitBtn1Click(TObject* sender);

private:
    bool PortalMode() const { return PortalFlag == "Y"; }
    // Keeps the one kind of user the portal settings allow, and lets the
    // kind column pick from it.
    void ChooseKind();
    // The kind line whose first character is `type`; empty when none.
    std::string KindOfType(const std::string& type) const;
    void PickSystemUser(int row);
    void PickPortalReceiver(int row);
    void DeleteRow(int row);
    // Column 0 shows the picker hint on every data row while editable.
    void ShowHints();
};

// Shows the receivers dialog on `xml` for the option form `owner`; the XML
// of the list when the user confirms, otherwise `xml` unchanged.
std::string EditNotifyReceivers(TComponent* owner, const std::string& xml, const std::string& portalFlag,
                                const std::string& portalAddress);

}  // namespace zb
