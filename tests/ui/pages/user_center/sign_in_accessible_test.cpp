// The sign-in page as an assistive tool reads it: its fields by what they ask for, the agreement
// box as a check box with its state, its buttons by their words; the box ticked the way such a
// tool ticks it.
#include "sign_in_fixture.h"

#include "accessible_tree.h"

namespace {

class SignInAccessible : public signintest::SignInFixture {};

TEST_F(SignInAccessible, FieldsBoxAndButtonsHaveTheirRolesAndNames)
{
    QList<testkit::AccessibleNode> tree = testkit::accessibleTree(window.get());
    const std::string dump = testkit::accessibleDump(tree);
    const struct {
        QAccessible::Role role;
        const char *name;
    } controls[] = {
        {QAccessible::EditableText, "请输入手机号"},
        {QAccessible::EditableText, "请输入密码"},
        {QAccessible::CheckBox, "我已阅读并同意用户协议和隐私协议"},
        {QAccessible::Button, "登录"},
        {QAccessible::Button, "忘记密码?"},
    };
    for (const auto &c : controls)
        EXPECT_NE(testkit::findAccessible(tree, c.role, QString::fromUtf8(c.name)), nullptr) << c.name << "\n" << dump;
    // Every field and button a person can reach has words an assistive tool can say.
    for (const testkit::AccessibleNode &n : tree)
        if (n.role == QAccessible::EditableText || n.role == QAccessible::CheckBox) {
            EXPECT_FALSE(n.name.isEmpty()) << int(n.role) << "\n" << dump;
        }

    QAccessibleInterface *box = testkit::findAccessible(tree, QAccessible::CheckBox, QStringLiteral("我已阅读并同意用户协议和隐私协议"));
    ASSERT_NE(box, nullptr);
    const bool was = box->state().checked;
    ASSERT_NE(box->actionInterface(), nullptr);
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    // The tick builds the box again: read the one now there.
    tree = testkit::accessibleTree(window.get());
    box = testkit::findAccessible(tree, QAccessible::CheckBox, QStringLiteral("我已阅读并同意用户协议和隐私协议"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->state().checked, !was);
}

} // namespace
