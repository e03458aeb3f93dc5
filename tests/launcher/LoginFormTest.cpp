// The built-in launcher's form: typing, moving between the fields, connecting and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/Pregame.h"

namespace {

using pregame::LoginForm;

LoginForm::Outcome Type(LoginForm& form, const std::string& keys) {
    LoginForm::Outcome last = LoginForm::Outcome::None;
    for (char c : keys) last = form.Key(static_cast<uint8_t>(c));
    return last;
}

TEST(LoginForm, TypesIntoTheFocusedFieldAndMovesWithTabAndArrows) {
    LoginForm form("", "127.0.0.1:11677");
    EXPECT_EQ(form.Focus(), LoginForm::kAccount) << "without an account the form starts there";
    Type(form, "ann");
    form.Key(LoginForm::kKeyTab);
    Type(form, "se cret");
    EXPECT_EQ(form.Account(), "ann");
    EXPECT_EQ(form.Password(), "se cret") << "a password may hold blanks";
    EXPECT_EQ(form.Shown(LoginForm::kPassword), "*******");
    form.Key(LoginForm::kKeyDown);
    EXPECT_EQ(form.Focus(), LoginForm::kServer);
    form.Key(LoginForm::kKeyDown);
    EXPECT_EQ(form.Focus(), LoginForm::kAccount) << "the focus wraps";
    form.Key(LoginForm::kKeyUp);
    EXPECT_EQ(form.Focus(), LoginForm::kServer);
    Type(form, "\b\b\b\b\b7777");
    EXPECT_EQ(form.Server(), "127.0.0.1:7777");
    form.Key(LoginForm::kKeyUp);
    form.Key(LoginForm::kKeyUp);
    Type(form, "a b\x01\x7f");
    EXPECT_EQ(form.Account(), "annab") << "no blanks or control characters in an account";
}

TEST(LoginForm, EnterConnectsOnlyWithAnAccountAndAServer) {
    struct Case {
        const char* name;
        std::string account, server;
        LoginForm::Outcome outcome;
        int focus;
    };
    const std::vector<Case> cases = {
        {"both given", "ann", "h:1", LoginForm::Outcome::Connect, LoginForm::kPassword},
        {"no account", "", "h:1", LoginForm::Outcome::None, LoginForm::kAccount},
        {"no server", "ann", "", LoginForm::Outcome::None, LoginForm::kServer},
    };
    for (const Case& c : cases) {
        LoginForm form(c.account, c.server);
        EXPECT_EQ(form.Key(13), c.outcome) << c.name;
        EXPECT_EQ(form.Focus(), c.focus) << c.name;
    }
    LoginForm form("ann", "h:1");
    EXPECT_EQ(form.Key(27), LoginForm::Outcome::Quit);
    EXPECT_EQ(form.Key(0), LoginForm::Outcome::None);
}

TEST(LoginForm, FieldsStopAtTheirLimits) {
    LoginForm form(std::string(100, 'a'), std::string(300, 'h'));
    EXPECT_EQ(form.Account().size(), LoginForm::kMaxAccount);
    EXPECT_EQ(form.Server().size(), LoginForm::kMaxServer);
    Type(form, std::string(100, 'p'));
    EXPECT_EQ(form.Password().size(), LoginForm::kMaxPassword);
    Type(form, std::string(100, '\b'));
    EXPECT_TRUE(form.Password().empty());
}

TEST(Pregame, IsNotActiveBeforeItRuns) { EXPECT_FALSE(pregame::IsActive()); }

}  // namespace
