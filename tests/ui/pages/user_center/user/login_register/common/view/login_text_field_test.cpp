// The entry pages' one-line field: the prefix area's measure, the country code's drop-down mark and
// the hidden password's dots.
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "test_support.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/textfield/i_text_controller.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include "pictures.h"

namespace {

TEST(LoginTextFieldPrefix, TheCountryCodeCarriesTheDropDownIconBesideItsText)
{
    struct Row {
        const char *key;
        const char *prefix;
        bool mark;
    };
    for (const Row &r : {Row{"prefixCCode", "+86", true}, Row{"prefixCCode", "+852", true}, Row{"login_pwd", "+86", false},
                         Row{"login_pwd", "", false}, Row{"prefixCCode", "", true}}) {
        SCOPED_TRACE(std::string(r.key) + " " + r.prefix);
        QWidget window;
        window.resize(420, 80);
        int taps = 0;
        auto *field = new LoginTextField(
            {.key = QString::fromLatin1(r.key), .prefixText = QString::fromLatin1(r.prefix), .prefixTap = [&taps] { ++taps; }}, &window);
        field->setGeometry(10, 10, 400, 56);
        window.show();
        QCoreApplication::processEvents();
        QPushButton *prefix = field->prefix();
        ASSERT_NE(prefix, nullptr);
        EXPECT_EQ(prefix->text(), QString::fromLatin1(r.prefix)); // the mark is no text
        const int textWidth = *r.prefix ? prefix->fontMetrics().horizontalAdvance(prefix->text()) : 0;
        const int base = *r.prefix ? 16 + textWidth + 16 : 16; // an empty prefix text is the inset alone
        EXPECT_EQ(prefix->width(), base + (r.mark ? 16 : 0));
        EXPECT_EQ(field->edit()->x(), prefix->width());
        QTest::mouseClick(prefix, Qt::LeftButton, {}, QPoint(8, 28));
        EXPECT_EQ(taps, 1); // tappable even without text
        QWidget *mark = field->dropdownMark();
        ASSERT_EQ(mark != nullptr, r.mark);
        if (!mark)
            continue;
        auto *icon = qobject_cast<IImageView *>(mark);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->source().kind, ImageSource::Kind::svg);
        EXPECT_TRUE(icon->source().path.endsWith(QStringLiteral("icon_dropdown.svg"))) << icon->source().path.toStdString();
        EXPECT_EQ(mark->size(), QSize(12, 12));
        EXPECT_EQ(mark->geometry(), QRect(16 + textWidth + 5, 22, 12, 12));
        if (QString::fromLatin1(r.prefix) == QLatin1String("+86")) {
            const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
            QDir().mkpath(dir);
            EXPECT_TRUE(testkit::savePicture(window.grab(), dir + QStringLiteral("/login_text_field_ccode.png")));
        }
    }
}

TEST(LoginTextFieldObscure, AHiddenPasswordShowsSmallDotsAndTheTextOnceShown)
{
    QWidget window;
    window.resize(420, 80);
    auto *field = new LoginTextField({.key = QStringLiteral("login_pwd"), .initialText = QStringLiteral("abc123"), .obscure = true}, &window);
    field->setGeometry(10, 10, 400, 56);
    window.show();
    QCoreApplication::processEvents();
    // The bullet "•" of the text's own size, not the style's large circle "●".
    EXPECT_EQ(field->edit()->displayText(), QString(6, QChar(0x2022)));
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(window.grab(), dir + QStringLiteral("/login_text_field_password.png")));
    field->setObscure(false);
    EXPECT_EQ(field->edit()->displayText(), QStringLiteral("abc123"));
}

// A paste is filtered first and cut to the length after; the log shows what was typed except in a
// password or code field, which logs only the length.
TEST(LoginTextFieldInput, PasteIsFilteredBeforeTheLengthAndSecretsAreNotLogged)
{
    QStringList logs;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&logs](const QString &line) { logs << line; });
    struct Case {
        const char *key;
        LoginKeyboard keyboard;
        bool obscure;
        int maxLength;
        const char *pasted;
        const char *kept;
        const char *logged;
    };
    const Case cases[] = {
        // A one-time code or a password never reaches the log, not even its length.
        {"suffixVCode", LoginKeyboard::number, false, 6, "a1b2c3d4e5f6", "123456", nullptr},
        {"prefixCCode", LoginKeyboard::phone, false, 15, "8 52-67x89", "8526789", "输入的内容: 8526789"},
        {"login_pwd", LoginKeyboard::visiblePassword, true, 18, "ab中c1", "abc1", nullptr},
        {"register_pwd", LoginKeyboard::visiblePassword, false, 4, "pass word", "pass", nullptr},
        {"nickname", LoginKeyboard::text, false, 5, "hello world", "hello", "输入的内容: hello"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.key);
        logs.clear();
        QString changed;
        LoginTextFieldArgs a;
        a.key = QString::fromLatin1(k.key);
        a.keyboard = k.keyboard;
        a.obscure = k.obscure;
        a.maxLength = k.maxLength;
        a.onChange = [&changed](const QString &t) { changed = t; };
        LoginTextField field(a);
        field.resize(400, 56);
        field.show();
        QApplication::setActiveWindow(&field);
        field.edit()->setFocus();
        QApplication::clipboard()->setText(QString::fromUtf8(k.pasted));
        QTest::keyClick(field.edit(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field.edit()->text(), QString::fromUtf8(k.kept));
        EXPECT_EQ(changed, QString::fromUtf8(k.kept));
        const QString all = logs.join(QLatin1Char('\n'));
        if (k.logged) {
            EXPECT_TRUE(all.contains(QString::fromUtf8(k.logged))) << all.toStdString();
        } else {
            EXPECT_FALSE(all.contains(QStringLiteral("输入的内容"))) << all.toStdString();
            EXPECT_FALSE(all.contains(QString::fromUtf8(k.kept))) << all.toStdString();
        }
    }
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(!qEnvironmentVariableIsEmpty("ORVANE_TEST_CONSOLE"));
}

// Enter: the focus goes first ("编辑完成:", then the focus change and its callback), then "提交:"
// and the page's submit with the text.
TEST(LoginTextFieldInput, DoneActionLosesTheFocusBeforeItSubmits)
{
    QStringList events;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&events](const QString &line) {
        for (const char *mark : {"编辑完成:", "焦点: false", "提交:"})
            if (line.contains(QString::fromUtf8(mark)))
                events << QString::fromUtf8(mark);
    });
    LoginTextFieldArgs a;
    a.key = QStringLiteral("nickname");
    a.initialText = QStringLiteral("abc");
    a.focusStatus = [&events](bool focus, const QString &) {
        if (!focus)
            events << QStringLiteral("focusStatus");
    };
    a.onSubmit = [&events](const QString &t) { events << QStringLiteral("submit ") + t; };
    LoginTextField field(a);
    field.resize(400, 56);
    field.show();
    QApplication::setActiveWindow(&field);
    field.edit()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(field.edit()->hasFocus());
    events.clear();
    QTest::keyClick(field.edit(), Qt::Key_Return);
    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(!qEnvironmentVariableIsEmpty("ORVANE_TEST_CONSOLE"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("编辑完成:"), QStringLiteral("焦点: false"), QStringLiteral("focusStatus"),
                                   QStringLiteral("提交:"), QStringLiteral("submit abc")}));
    EXPECT_FALSE(field.edit()->hasFocus());
}

// The margin lies outside the 56-high filled box; the caret is drawn in the main colour; the page
// is handed the text controller, then the focus node, when the field is made; a field that is not
// enabled cannot be edited.
TEST(LoginTextFieldBox, MarginCaretHandOversAndStatus)
{
    QStringList handed;
    LoginTextFieldArgs a;
    a.key = QStringLiteral("prefixCCode");
    a.prefixText = QStringLiteral("+86");
    a.margin = QMargins(20, 4, 20, 6);
    a.controllerCreated = [&handed](QLineEdit *e) { handed << QStringLiteral("controller ") + e->objectName(); };
    a.focusNodeCreated = [&handed](QWidget *w) { handed << QStringLiteral("focus ") + w->objectName(); };
    QWidget window;
    window.resize(440, 100);
    auto *field = new LoginTextField(a, &window);
    EXPECT_EQ(handed, (QStringList{"controller input", "focus input"}));
    field->setGeometry(0, 0, 440, field->height());
    window.show();
    QApplication::setActiveWindow(&window);
    testkit::spin(5);
    EXPECT_EQ(field->height(), 56 + 4 + 6);
    EXPECT_EQ(field->boxRect(), QRect(20, 4, 400, 56));
    const QImage shot = field->grab().toImage();
    const auto at = [&shot, field](int x, int y) { return shot.pixelColor(QPoint(x, y) * shot.devicePixelRatio()).rgb(); };
    EXPECT_NE(at(10, 30), IColors::c_line().rgb()) << "the margin is not filled";
    EXPECT_NE(at(430, 30), IColors::c_line().rgb());
    EXPECT_EQ(at(30, 32), IColors::c_line().rgb()) << "the box is";
    EXPECT_EQ(field->prefix()->mapTo(field, QPoint(0, 0)).x(), 20);
    EXPECT_EQ(field->controller()->caretColor(), IColors::c_main_default());

    LoginTextFieldArgs off;
    off.cellStatus = CellStatus::disable;
    LoginTextField disabled(off);
    EXPECT_TRUE(disabled.edit()->isReadOnly());
    EXPECT_FALSE(field->edit()->isReadOnly());
}

} // namespace

namespace {

// The suffix keeps its own size at the right end of a box of the suffix width: the eye is not
// stretched to 42, nor the send-code text centred in 150.
TEST(LoginTextFieldBox, SuffixSitsAtTheRightEndOfItsBox)
{
    const struct {
        int suffixWidth;
        QString text; // empty: the 24 x 24 eye
    } rows[] = {{42, QString()}, {150, QStringLiteral("获取验证码")}};
    for (const auto &r : rows) {
        QWidget window;
        window.resize(440, 100);
        LoginTextFieldArgs a;
        a.key = QStringLiteral("suffixVCode");
        auto *suffix = new QPushButton(r.text);
        suffix->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
        if (r.text.isEmpty())
            suffix->setFixedSize(24, 24);
        a.suffix = suffix;
        a.suffixWidth = r.suffixWidth;
        auto *field = new LoginTextField(a, &window);
        field->setGeometry(0, 0, 440, field->height());
        window.show();
        testkit::spin(5);
        const QRect at(suffix->mapTo(field, QPoint(0, 0)), suffix->size());
        EXPECT_EQ(at.right(), field->boxRect().right()) << r.suffixWidth;
        EXPECT_LT(at.width(), r.suffixWidth) << r.suffixWidth;
        EXPECT_EQ(at.center().y(), field->boxRect().center().y()) << r.suffixWidth;
        // The box itself takes the suffix width.
        QWidget *box = field->findChild<QWidget *>(QStringLiteral("suffixBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->width(), r.suffixWidth);
    }
}

} // namespace

namespace {

// The focus change recomputes the clear button before the page hears of it; the clear button
// hands the page "" while its state still shows, then recomputes, and writes no "输入的内容"
// line. A password field gets its focus back 0.1 s after a clear. The suffix area is 42 wide with
// the clear button and a tenth without it.
TEST(LoginTextFieldInput, ClearButtonAndFocusChangeRunInTheirOrder)
{
    struct Row {
        const char *key;
        bool obscure;
    };
    for (const Row &r : {Row{"nickname", false}, Row{"login_pwd", true}}) {
        SCOPED_TRACE(r.key);
        QStringList logs;
        MineLogUtil::setConsoleEnabled(true);
        MineLogUtil::setConsoleSink([&logs](const QString &line) { logs << line; });
        QList<bool> shownAtFocus;
        QStringList changes;
        bool shownAtChange = false;
        LoginTextFieldArgs a;
        a.key = QString::fromLatin1(r.key);
        a.keyboard = r.obscure ? LoginKeyboard::visiblePassword : LoginKeyboard::text;
        a.obscure = r.obscure;
        a.initialText = QStringLiteral("abc");
        LoginTextField *self = nullptr;
        a.focusStatus = [&](bool, const QString &) { shownAtFocus << self->clearShown(); };
        a.onChange = [&](const QString &t) {
            changes << t;
            shownAtChange = self->clearShown();
        };
        LoginTextField field(a);
        self = &field;
        field.resize(400, 56);
        field.show();
        QApplication::setActiveWindow(&field);
        EXPECT_DOUBLE_EQ(field.suffixAreaWidth(), 0.1);
        field.edit()->setFocus();
        ASSERT_TRUE(testkit::waitUntil([&] { return field.edit()->hasFocus(); }));
        EXPECT_EQ(shownAtFocus, QList<bool>{true}) << "recomputed before the focus-status callback";
        EXPECT_DOUBLE_EQ(field.suffixAreaWidth(), 42);
        testkit::spin(5);
        EXPECT_EQ(field.suffixArea()->width(), 42);
        logs.clear();
        QTest::mouseClick(field.clearButton(), Qt::LeftButton);
        EXPECT_EQ(changes, QStringList{QString()});
        EXPECT_TRUE(shownAtChange) << "the callback runs before the recompute";
        EXPECT_FALSE(field.clearShown());
        EXPECT_TRUE(field.edit()->text().isEmpty());
        const QString all = logs.join(QLatin1Char('\n'));
        EXPECT_FALSE(all.contains(QStringLiteral("输入的内容"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("totalWidth totalWidth: 0.1"))) << all.toStdString();
        EXPECT_DOUBLE_EQ(field.suffixAreaWidth(), 0.1);
        testkit::spin(5);
        EXPECT_LE(field.suffixArea()->width(), 1);
        if (r.obscure)
            EXPECT_TRUE(testkit::waitUntil([&] { return field.edit()->hasFocus(); })) << "the focus comes back";
        else
            EXPECT_TRUE(field.edit()->hasFocus());
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(!qEnvironmentVariableIsEmpty("ORVANE_TEST_CONSOLE"));
    }
}

} // namespace
