// A job form as the controller makes it, against a fresh suite home: the
// module name, the reference client shell's object, a login; and what the
// application server stored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/ZbADO.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "support/TempSuiteHome.h"
#include "util/JobParams.h"

namespace zb::test {

// Tells whether a component is still alive.
class ComponentWatch : public TComponent {
public:
    explicit ComponentWatch(TComponent* watched) : TComponent(nullptr), watched_(watched) {
        watched->FreeNotification(this);
    }
    bool Gone() const { return watched_ == nullptr; }

protected:
    void Notification(TComponent* c, TOperation op) override {
        if (op == TOperation::opRemove && c == watched_) watched_ = nullptr;
    }

private:
    TComponent* watched_;
};

inline Variant LoginFor(const std::string& user) { return LoginArray({user, "DEMO", "DEMODB"}); }

// A job the application server stored: its number, kind and parameters.
struct StoredJob {
    std::string Id, Kind, Status;
    Variant Params;
};

template <class Form>
class JobFormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!home_.Ready()) GTEST_SKIP() << home_.Error();
        HeadlessDialogs().Clear();
    }
    void TearDown() override {
        if (form_ && !watch_->Gone()) form_->Free();
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
    }

    // The form made, given the plug-in's file name and the host, and logged in.
    Form* Open(const Variant& login = LoginFor("admin")) {
        form_ = TCustomForm::Create<Form>(nullptr);
        watch_ = std::make_unique<ComponentWatch>(form_);
        form_->SetModuleFileName("/opt/zb/VTAJ52C.so");
        form_->HostObject = home_.HostObject();
        EXPECT_TRUE(form_->LoadParams(login)) << form_->MessageLog();
        return form_;
    }
    bool Closed() {
        Application().ProcessMessages();
        return watch_->Gone();
    }

    std::vector<StoredJob> Jobs() const {
        TZbADOConnection conn;
        conn.SetConnectionString(home_.ConnectionString());
        conn.SetLoginPrompt(false);
        conn.Open();
        TZbADOQuery q(&conn);
        q.SetSQLText("SELECT JOBID, JOBKIND, STATUS, PARAMS FROM ZBJOBS ORDER BY JOBID");
        q.Open();
        std::vector<StoredJob> jobs;
        for (q.First(); !q.Eof(); q.Next())
            jobs.push_back({q.FieldByName("JOBID").AsString(), q.FieldByName("JOBKIND").AsString(),
                            q.FieldByName("STATUS").AsString(), Variant::FromJson(q.FieldByName("PARAMS").AsString())});
        return jobs;
    }

    TempSuiteHome home_;
    Form* form_ = nullptr;
    std::unique_ptr<ComponentWatch> watch_;
};

}  // namespace zb::test
