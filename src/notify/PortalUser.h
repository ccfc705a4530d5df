// The portal's users: the request that fetches their list from the portal's
// web service, the list read from its answer, and TfrmPortalUser, the picker
// in which the user chooses one of them.
#pragma once

#include <cstddef>
#include <string>

#include "notify/ZbDialog.h"
#include "platform/core/Variant.h"

namespace zb {

class TBitBtn;
class TStringAlignGrid;

// The web-service method that answers the portal's users.
inline constexpr const char* kPortalUsersMethod = "PORTAL.getAllUser";
// The largest portal answer parsed; a larger one is refused as a failure.
inline constexpr std::size_t kMaxPortalAnswerBytes = std::size_t{8} << 20;

// The locale the portal is asked in: "zh_CN" for the system code page 936,
// "zh_TW" for 950, "ch_US" for any other.
std::string PortalLocale(const std::string& sysCodePage);
// The request text for the user and company, in the given locale.
std::string PortalUsersRequest(const std::string& userID, const std::string& companyID, const std::string& locale);

// The portal's answer to the request, as received; empty when the address
// is empty, when the call fails or when the answer's Status is not a success
// (the user is told why with "Call portal webservice error! ...").
std::string GetPortalUsers(const std::string& portalAddress, const std::string& userID, const std::string& companyID,
                           const std::string& sysCodePage);
// The portal user list of an answer: an array (from 0) of [number, name]
// pairs in document order; Empty when it holds no user or does not parse.
Variant ReadPortalUsers(const std::string& answer);

// The picker of one portal user.
class TfrmPortalUser : public TfrmZbDialog {
    ZB_CLASS(TfrmPortalUser, TfrmZbDialog)

public:
    explicit TfrmPortalUser(TComponent* owner = nullptr);

    TStringAlignGrid* grUser = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;

    void FormCreate(TObject* sender) override;
    // Rows 1.. hold the users of the list; the first one is current.
    void ShowUsers(const Variant& users);
    // The number and name of the current row; false when it holds no user.
    bool CurrentUser(Variant& choice) const;

private:
    int userCount_ = 0;
};

// Shows the picker with the list; true and [number, name] in `choice` when
// the user confirms a user, otherwise false and the empty text.
bool PickPortalUser(TComponent* owner, const Variant& users, Variant& choice);

}  // namespace zb
