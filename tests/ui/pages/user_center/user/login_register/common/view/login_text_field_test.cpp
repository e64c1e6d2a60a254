// The entry pages' one-line field: the prefix area's measure, the country code's drop-down mark and
// the hidden password's dots.
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"

#include "ui/component/file_image/i_image.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

TEST(LoginTextFieldPrefix, TheCountryCodeCarriesTheDropDownIconBesideItsText)
{
    struct Row {
        const char *key;
        const char *prefix;
        bool mark;
    };
    for (const Row &r : {Row{"prefixCCode", "+86", true}, Row{"prefixCCode", "+852", true}, Row{"login_pwd", "+86", false},
                         Row{"login_pwd", "", false}}) {
        SCOPED_TRACE(std::string(r.key) + " " + r.prefix);
        QWidget window;
        window.resize(420, 80);
        auto *field = new LoginTextField({.key = QString::fromLatin1(r.key), .prefixText = QString::fromLatin1(r.prefix)}, &window);
        field->setGeometry(10, 10, 400, 56);
        window.show();
        QCoreApplication::processEvents();
        if (!*r.prefix) {
            EXPECT_EQ(field->prefix(), nullptr);
            EXPECT_EQ(field->edit()->x(), 16); // an empty prefix is the 16-wide inset alone
            continue;
        }
        QPushButton *prefix = field->prefix();
        ASSERT_NE(prefix, nullptr);
        EXPECT_EQ(prefix->text(), QString::fromLatin1(r.prefix)); // the mark is no text
        const int textWidth = prefix->fontMetrics().horizontalAdvance(prefix->text());
        EXPECT_EQ(prefix->width(), 16 + textWidth + 16 + (r.mark ? 16 : 0));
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
            EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/login_text_field_ccode.png")));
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
    EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/login_text_field_password.png")));
    field->setObscure(false);
    EXPECT_EQ(field->edit()->displayText(), QStringLiteral("abc123"));
}

} // namespace
