/*
 * Shows a scrollable table of window, scaling, system and process values for diagnosis. dataRows
 * gathers everything as rows of one or two label and value pairs, and rebuild turns them into
 * widgets inside the white body. The constructor fills the table once, and each show event fills
 * it again from current values. Environment variables pass through maskedValue before they reach a
 * label. A value label carries its row's label as object name, which is how shownValue finds it
 * again.
 */
#include "ui/pages/setting/other/hd_screen_data_view.h"

#include "common/helper_center/win_screen_helper.h"
#include "common/style/i_colors.h"
#include "common/utils/i_app_info.h"
#include "ui/base/size_adapt.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/component/i_widgets/i_decorations.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QEvent>
#include <QScrollArea>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// medium marks a value rather than a caption: it sets the heavier weight and also turns on word
// wrap, which the height handling in WrapHeight relies on.
QLabel *screenLabel(const QString &text, bool medium, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(14);
    f.setWeight(medium ? QFont::Medium : QFont::Normal);
    l->setFont(f);
    l->setWordWrap(medium);
    return l;
}

// A wrapped value takes the height its text needs at the width it was given; the equal halves
// (ignored width hints) would otherwise leave it at its one-line height.
class WrapHeight : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The new minimum height can bring another resize, so it is set only when it differs; that
        // ends the exchange. A wider label needs fewer lines, and its minimum then shrinks too.
        if (event->type() == QEvent::Resize)
            if (auto *l = qobject_cast<QLabel *>(watched)) {
                const int need = l->heightForWidth(l->width());
                if (need > 0 && l->minimumHeight() != need)
                    l->setMinimumHeight(need);
            }
        // The event is only observed: the label must still get it to lay out its own text.
        return false;
    }
};

} // namespace

HdScreenDataView::HdScreenDataView(QWidget *parent) : BaseStateful(parent)
{
    setObjectName(QStringLiteral("HdScreenDataView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the body follow the viewport's width; the equal halves and the wrapped values are
    // worked out from that width.
    scroll->setWidgetResizable(true);
    _body = new QWidget;
    _body->setObjectName(QStringLiteral("ScreenDataBody"));
    IWidgetUtil::fillBackground(_body, Qt::white);
    scroll->setWidget(_body);
    // The panel clips the white body to its rounded corners.
    auto *panel = ILayout::constrainedBoxBorderRadius(scroll, {.margin = {}, .radius = 6}, this);
    panel->setObjectName(QStringLiteral("ScreenDataPanel"));
    outer->addWidget(panel);
    rebuild();
}

// Writes the shortest digits that read back as the same double, and marks whole numbers as
// decimals: 1920 gives "1920.0", 0.75 stays "0.75".
QString HdScreenDataView::numberText(double v)
{
    // Fixed notation: the shortest 'g' form writes 100000 as "1e+05".
    QString s = QString::number(v, 'f', QLocale::FloatingPointShortest);
    // Infinity and NaN have no point either, but must not become "inf.0" or "nan.0".
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1String("inf")) &&
        !s.contains(QLatin1String("nan")))
        s += QStringLiteral(".0");
    return s;
}

QString HdScreenDataView::maskedValue(const QString &name, const QString &value)
{
    // Only a name that says it holds a secret is hidden, judged by its words: XAUTHORITY or
    // KEYBOARD_LAYOUT are paths and settings and stay readable.
    static const QStringList secretWords{QStringLiteral("TOKEN"),      QStringLiteral("SECRET"),   QStringLiteral("PASSWORD"),
                                         QStringLiteral("PASSWD"),     QStringLiteral("PASS"),     QStringLiteral("KEY"),
                                         QStringLiteral("APIKEY"),     QStringLiteral("COOKIE"),   QStringLiteral("CREDENTIAL"),
                                         QStringLiteral("CREDENTIALS"), QStringLiteral("AUTH"),    QStringLiteral("AUTHORIZATION")};
    static const QRegularExpression wordBreak(QStringLiteral("[^A-Za-z0-9]+"));
    // Upper case makes the test ignore case, and only whole words count: "db_pass" splits into DB
    // and PASS and is hidden, while "COMPASS" is one word and stays. APIKEY needs its own entry in
    // the list because nothing splits it.
    const QStringList words = name.toUpper().split(wordBreak, Qt::SkipEmptyParts);
    for (const QString &w : words)
        if (secretWords.contains(w))
            return QStringLiteral("***");
    // user:password@ inside an address (proxies, repositories).
    static const QRegularExpression userInfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://)[^/@\\s]*:[^/@\\s]*@"));
    QString out = value;
    out.replace(userInfo, QStringLiteral("\\1***@"));
    return out;
}

// Gives one line such as "{A: 1, B: 2}", or "{}" for an empty environment. Sorting the names keeps
// the text in the same order from one call to the next.
QString HdScreenDataView::environmentText(const QProcessEnvironment &env)
{
    QStringList keys = env.keys();
    std::sort(keys.begin(), keys.end());
    QStringList parts;
    for (const QString &k : std::as_const(keys))
        parts << k + QStringLiteral(": ") + maskedValue(k, env.value(k));
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// The order matters to rebuild, which sets a gap before index 8: the first eight rows are about
// sizes, the rest about the system and the process. Labels must differ from each other, since they
// become the object names of the values.
QList<ScreenDataRow> HdScreenDataView::dataRows(const QSize &window)
{
    const QSize design = WinScreenHelper::mainWindowSize;
    const double w = window.width(), h = window.height();
    // Rows 4 to 8 are what the layout adapter does, which is what every layout size goes through.
    const double sx = SizeAdapt::scaleWidth(), sy = SizeAdapt::scaleHeight();
    QList<ScreenDataRow> rows;
    rows << ScreenDataRow{{QStringLiteral("设备W："), numberText(w)}, {QStringLiteral("设备H："), numberText(h)}};
    rows << ScreenDataRow{{QStringLiteral("设计稿W："), numberText(design.width())},
                          {QStringLiteral("设计稿H："), numberText(design.height())}};
    rows << ScreenDataRow{{QStringLiteral("分屏模式下H默认最小为："), QStringLiteral("700")}};
    rows << ScreenDataRow{{QStringLiteral("实际W与UI设计的比例："), numberText(sx)},
                          {QStringLiteral("实际H与UI设计的比例："), numberText(sy)}};
    // One whole screen width or height is the window's own, so this row repeats the numbers of the
    // first.
    rows << ScreenDataRow{{QStringLiteral("设置1.sw结果为："), numberText(w)}, {QStringLiteral("设置1.sh结果为："), numberText(h)}};
    rows << ScreenDataRow{{QStringLiteral("设置100.w结果为："), numberText(SizeAdapt::iw(100))},
                          {QStringLiteral("设置100.h结果为："), numberText(SizeAdapt::ih(100))}};
    // The last value is capped at the unscaled size: a scaled 120 shows as 100.0, a scaled 80 as
    // 80.0.
    rows << ScreenDataRow{{QStringLiteral("设置100.r结果为："), numberText(SizeAdapt::ir(100))},
                          {QStringLiteral("设置100.spMin结果为："), numberText(std::min(100.0, SizeAdapt::sp(100)))}};
    rows << ScreenDataRow{{QStringLiteral("设置字体17.sp结果为："), numberText(SizeAdapt::sp(17))},
                          {QStringLiteral("scaleText结果为："), numberText(SizeAdapt::scaleText())}};
    rows << ScreenDataRow{{QStringLiteral("numberOfProcessors："), QString::number(QThread::idealThreadCount())},
                          {QStringLiteral("operatingSystem："), QStringLiteral("windows")}};
    rows << ScreenDataRow{{QStringLiteral("operatingSystemVersion："), QSysInfo::prettyProductName() + QLatin1Char(' ') +
                                                                         QSysInfo::kernelVersion()}};
    rows << ScreenDataRow{{QStringLiteral("localHostname："), QSysInfo::machineHostName()}};
    rows << ScreenDataRow{{QStringLiteral("version："), QStringLiteral("Qt ") + QString::fromLatin1(qVersion())}};
    rows << ScreenDataRow{{QStringLiteral("localeName："), QLocale::system().name()},
                          {QStringLiteral("environment："), environmentText(QProcessEnvironment::systemEnvironment())}};
    const QStringList args = QCoreApplication::arguments();
    // The program name as the process was started with; the next row has the full path of the
    // running file, so the two can differ.
    rows << ScreenDataRow{{QStringLiteral("executable："), args.isEmpty() ? QString() : args.first()}};
    rows << ScreenDataRow{{QStringLiteral("resolvedExecutable："), QCoreApplication::applicationFilePath()}};
    rows << ScreenDataRow{{QStringLiteral("UserAgent："), WebUserAgent::httpUserAgent()}};
    return rows;
}

// The window's size and the scale factors may have changed since the table was last built, in the
// constructor or at an earlier show.
void HdScreenDataView::showEvent(QShowEvent *e)
{
    BaseStateful::showEvent(e);
    rebuild();
}

void HdScreenDataView::rebuild()
{
    // There is no layout at the first call. Later the old rows go first, taking their labels and
    // event filters with them, and then the layout, because Qt does not install a new layout on a
    // widget that still has one.
    if (_body->layout()) {
        qDeleteAll(_body->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        delete _body->layout();
    }
    auto *col = new QVBoxLayout(_body);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(20);
    const QWidget *win = window();
    // A page without a parent window is its own window, and its size says nothing about the main
    // one; the design size stands in for it.
    const QList<ScreenDataRow> rows = dataRows(win && win != this ? win->size() : WinScreenHelper::mainWindowSize);
    for (int i = 0; i < rows.size(); ++i) {
        // Sets the system rows, from numberOfProcessors on, apart from the size rows; a row added
        // before them in dataRows must move this index too.
        if (i == 8)
            col->addSpacing(30);
        auto *row = new QWidget(_body);
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(0);
        // Two pairs share the row in equal halves, so the second pairs line up.
        for (const ScreenDataPair &p : rows.at(i)) {
            auto *pair = new QWidget(row);
            pair->setObjectName(QStringLiteral("pair:") + p.label);
            pair->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            auto *pl = new QHBoxLayout(pair);
            pl->setContentsMargins(0, 0, 0, 0);
            pl->setSpacing(0);
            auto *label = screenLabel(p.label, false, pair);
            auto *value = screenLabel(p.value, true, pair);
            // Only the value bears the plain label as its name. The pair has the "pair:" prefix
            // and the caption has no name, so a search by label meets the value alone.
            value->setObjectName(p.label);
            // Equal halves whatever the text's width; the wrapped value still asks its height for the
            // width it gets, so a long value shows whole.
            QSizePolicy wraps(QSizePolicy::Ignored, QSizePolicy::Preferred);
            wraps.setHeightForWidth(true);
            value->setSizePolicy(wraps);
            // The filter is the value's child, so it is deleted with it at the next rebuild.
            value->installEventFilter(new WrapHeight(value));
            pl->addWidget(label, 0, Qt::AlignTop);
            pl->addWidget(value, 1, Qt::AlignTop);
            rl->addWidget(pair, 1);
        }
        col->addWidget(row);
    }
    col->addStretch(1);
}

// Reads the text as built by the last rebuild, with masking applied. An unknown label gives an
// empty string, the same as a value that is empty.
QString HdScreenDataView::shownValue(const QString &label) const
{
    const auto *l = _body->findChild<QLabel *>(label);
    return l ? l->text() : QString();
}
