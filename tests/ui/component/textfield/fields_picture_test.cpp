// Renders a goods form with the number keypad open, for a person to look at:
// <build>/pictures/fields_sample.png at 1366x768.
#include "common/style/i_colors.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_remark_text_field.h"
#include "ui/component/textfield/i_text_controller.h"

#include "field_fixture.h"

#include <QDir>
#include <QFormLayout>
#include <QPainter>
#include "pictures.h"

namespace {

// Builds a two-column page, a form of text fields beside goods rows with quantity steppers, types
// a price on the key panel and saves the window as a PNG at two sizes. Card paints the white
// ground of both columns, while labelled and goodsRow return rows without a parent, which the
// card's layout then takes over. The order matters: the page is placed and laid out before the
// price takes the focus, because the focus opens the panel, and the keys are tapped before the
// first grab. The checks cover the panel, the picture sizes and the saving; the looks are left to
// the viewer.
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With no pen the shape has no outline, and the corners outside the radius stay unpainted,
        // so the window's colour shows there.
        p.setPen(Qt::NoPen);
        p.setBrush(IColors::c_white());
        p.drawRoundedRect(rect(), 8, 8);
    }
};

// The fixed label width makes the fields of these rows start at the same x: 16 + 88 + 12 = 116. In
// the form's 560 that leaves 428 for the field, after the right margin of 16.
QWidget *labelled(const QString &title, QWidget *field)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(16, 4, 16, 4);
    h->setSpacing(12);
    auto *t = new ICommonText(TextSet::normal(title));
    t->setFixedWidth(88);
    h->addWidget(t);
    h->addWidget(field, 1);
    return row;
}

// The names take all the stretch, which pushes the stepper to the right edge, so steppers of
// different widths still end at the same x.
QWidget *goodsRow(const QString &name, const QString &price, QWidget *stepper)
{
    auto *row = new QWidget;
    row->setFixedHeight(64);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(16, 0, 8, 0);
    auto *names = new QVBoxLayout;
    names->addWidget(new ICommonText(TextSet::normal(name)));
    names->addWidget(new ICommonText(TextSet::medium(price, {.color = IColors::c_text_red()})));
    h->addLayout(names, 1);
    h->addWidget(stepper);
    return row;
}

TEST_F(FieldWindowTest, RendersFieldsWithTheKeypadOpen)
{
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    // Shows in the margins, in the gap between the cards and at their corners, since page itself
    // paints nothing.
    pal.setColor(QPalette::Window, IColors::c_background());
    window->setPalette(pal);
    column->setContentsMargins(16, 16, 16, 16);
    auto *page = new QWidget;
    auto *cols = new QHBoxLayout(page);
    cols->setContentsMargins(0, 0, 0, 0);
    cols->setSpacing(16);

    auto *form = new Card;
    form->setFixedWidth(560);
    auto *fv = new QVBoxLayout(form);
    fv->setContentsMargins(0, 16, 0, 16);
    fv->setSpacing(8);
    auto *title = new ICommonText(TextSet::navigationTitle(QStringLiteral("编辑商品")), {.textAlign = Qt::AlignHCenter});
    fv->addWidget(title);
    fv->addWidget(labelled(QStringLiteral("商品名称"),
                           new INormalTextField({.text = QStringLiteral("农夫山泉饮用天然水 550ml"), .maxLength = 50,
                                                 .maxLines = 1, .showClear = true})));
    fv->addWidget(labelled(QStringLiteral("条码"), new INormalTextField({.hintText = QStringLiteral("扫描或输入条码"),
                                                                          .maxLength = 30, .maxLines = 1,
                                                                          .tag = INormalTextField::productCodeTag})));
    // Kept in a variable because the test later focuses its controller; the other fields are only
    // looked at.
    auto *price = new INumberTextField({.text = "2.00", .hintSymbol = QStringLiteral("￥"), .showClear = true});
    fv->addWidget(labelled(QStringLiteral("零售价"), price));
    // The stock takes whole numbers only, so its formatter differs from the one for the cost
    // adjustment, which has to accept the minus and the fraction of -3.5.
    auto stock = std::make_shared<InputNumberFormatter>(
        InputNumberFormatterArgs{.decimalLimit = 0, .integerLimit = 8, .minValue = 0, .onlyRetainValidBit = true});
    fv->addWidget(labelled(QStringLiteral("库存"), new INumberTextField({.text = "120", .inputFormatter = stock})));
    auto diff = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.onlyRetainValidBit = true, .signed_ = true});
    fv->addWidget(labelled(QStringLiteral("成本调整"), new INumberTextField({.text = "-3.5", .inputFormatter = diff})));
    auto *remark = new IRemarkTextField({.title = QStringLiteral("备注"), .text = QStringLiteral("夏季热销，注意补货"),
                                         .hintText = QStringLiteral("在这里输入关于商品的详细信息..."), .maxLength = 200,
                                         .maxLines = 5, .horizontalMargin = 8});
    fv->addWidget(remark);
    fv->addStretch(1);
    cols->addWidget(form);

    auto *cart = new Card;
    auto *cv = new QVBoxLayout(cart);
    cv->setContentsMargins(0, 16, 0, 16);
    cv->setSpacing(0);
    cv->addWidget(new ICommonText(TextSet::navigationTitle(QStringLiteral("选择商品")), {.textAlign = Qt::AlignHCenter}));
    // One formatter serves all four steppers; each set of args gets its own copy of the shared
    // pointer.
    auto fmt = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.onlyRetainValidBit = true});
    auto stepper = [&](AddSubState state, const QString &qty) {
        return new IAddSubTextField({.addSubState = state, .addRightPadding = 8, .inputFormatter = fmt, .text = qty});
    };
    // The four rows show four states of the stepper side by side, the last with a fractional
    // quantity.
    cv->addWidget(goodsRow(QStringLiteral("红富士苹果（特级）"), QStringLiteral("￥12.80"), stepper(AddSubState::addSubChange, "2")));
    cv->addWidget(goodsRow(QStringLiteral("可口可乐 330ml"), QStringLiteral("￥3.00"), stepper(AddSubState::onlyAdd, "0")));
    cv->addWidget(goodsRow(QStringLiteral("康师傅红烧牛肉面"), QStringLiteral("￥4.50"), stepper(AddSubState::chooseSpec, "3")));
    cv->addWidget(goodsRow(QStringLiteral("散装大米（称重）"), QStringLiteral("￥5.20/kg"), stepper(AddSubState::editMore, "1.25")));
    cv->addStretch(1);
    cols->addWidget(cart, 1);
    place(page);
    column->setStretch(0, 1);
    testkit::spin(50);

    // Focus the price and type 12.5 on the keypad.
    price->textController->setFocus();
    QApplication::processEvents();
    // Ends the test when no panel opened. The same check inside tapKeys would only leave that
    // helper, and the test would go on to save a picture without the keypad.
    ASSERT_NE(panel(), nullptr);
    tapKeys("1,2,.,5");
    testkit::spin(50);

    const QImage shot = window->grab().toImage();
    // The image is measured in device pixels, so this holds only at a device pixel ratio of 1.
    EXPECT_EQ(shot.size(), QSize(1366, 768));
    // Relative to the test binary and not to the working directory, so the pictures land in the
    // same place wherever the test is started. mkpath also succeeds when the directory exists.
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(shot, dir + "/fields_sample.png"));

    // The same page in the large window; the panel follows its field.
    window->resize(1920, 1080);
    // Delivers the layout requests posted so far to every receiver at once, before the event loop
    // runs for the second picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    testkit::spin(50);
    const QImage large = window->grab().toImage();
    EXPECT_EQ(large.size(), QSize(1920, 1080));
    EXPECT_TRUE(testkit::savePicture(large, dir + "/fields_sample_1920x1080.png"));
}

} // namespace
