#include "ui/pages/func_module/second_screen/second_screen_page.h"

#include "common/style/i_colors.h"
#include "ui/base/size_adapt.h"
#include "common/utils/check.h"
#include "common/utils/checked_file.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/func_module/second_screen/iview/cashier_info_view.h"
#include "ui/pages/func_module/second_screen/iview/cashier_product_list.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <ctime>
#include <cstdio>

namespace {

// The UI thread's CPU time in ms, for the measurement probe.
double probeCpuMs()
{
#if defined(Q_OS_UNIX)
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
#else
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
#endif
}

} // namespace

bool SecondScreenPictures::isHttp(const QString &text) { return text.startsWith(QLatin1String("http")); }

ImageSource SecondScreenPictures::sourceOf(const QString &text)
{
    // The text as stored: only "http" at its very start makes it an address.
    const QString &t = text;
    if (t.isEmpty())
        return ImageSource{}; // the placeholder
    if (isHttp(t))
        return ImageSource{ImageSource::Kind::network, t};
    // A built-in picture's name: a name that is none of them shows the placeholder.
    return ImageSource{ImageSource::Kind::raster, QStringLiteral(":/assets/image/other/") + t + QStringLiteral(".png")};
}

QStringList SecondScreenPictures::playList(const ViceImageSet &set)
{
    if (set.customize.isEmpty())
        return {ViceImageSet::defaultPicture};
    return set.customize.split(QLatin1Char(','));
}

SecondScreenSlides::SecondScreenSlides(const QStringList &pictures, int durationSeconds, QWidget *parent)
    : QWidget(parent), _pictures(pictures), _duration(durationSeconds > 0 ? durationSeconds : ViceImageSet::defaultDuration)
{
    setObjectName(QStringLiteral("SecondScreenSlides"));
    IWidgetUtil::fillBackground(this, Qt::white);
    _stack = new QStackedWidget(this);
    const auto placeholder = IImage::_pngOrSvgPlaceholder(ImagePlaceholder{QStringLiteral("icon_place_holder")});
    for (const QString &p : _pictures)
        _stack->addWidget(
            new IImageView(SecondScreenPictures::sourceOf(p), {.fit = BoxFit::cover, .isSetAlignment = false}, placeholder, _stack));
    _timer = new QTimer(this);
    connect(_timer, &QTimer::timeout, this, [this] {
        if (isVisible())
            advance();
    });
    if (_pictures.size() > 1)
        _timer->start(_duration * 1000);
}

QList<ImageSource> SecondScreenSlides::sources() const
{
    QList<ImageSource> out;
    for (const QString &p : _pictures)
        out << SecondScreenPictures::sourceOf(p);
    return out;
}

int SecondScreenSlides::currentIndex() const { return _stack->currentIndex(); }

void SecondScreenSlides::advance()
{
    if (_stack->count() > 0)
        _stack->setCurrentIndex((_stack->currentIndex() + 1) % _stack->count());
}

void SecondScreenSlides::resizeEvent(QResizeEvent *)
{
    // The largest 16:9 area, centred.
    QSize s(width(), width() * 9 / 16);
    if (s.height() > height())
        s = QSize(height() * 16 / 9, height());
    _stack->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    // Each picture covers its slot: a shipped one is otherwise held at its own size.
    for (int i = 0; i < _stack->count(); ++i)
        _stack->widget(i)->setFixedSize(s);
}

SecondScreenPage::SecondScreenPage(const Json &data, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SecondScreenPage"));
    setWindowTitle(QStringLiteral("VelmoraAI零售"));
    if (MineLogUtil::consoleEnabled())
        MineLogUtil::log(QStringLiteral("SecondScreenPage   ---") + jsonText(data));
    _data = data;
    _screenData = SecondScreenData::fromJson(_data, &_shownWhole);
    _imageSet = ViceImageSet();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // A change in place repaints only what changed, not this page: the probe hears every paint.
    _probing = qEnvironmentVariableIsSet("ORVANE_SECOND_SCREEN_PROBE");
    if (_probing)
        qApp->installEventFilter(this);
    QPointer<SecondScreenPage> self(this);
    SecondScreenHelper::readDataFromMainScreen([self](Json &&message) {
        if (self)
            self->receive(std::move(message));
    });
    build();
}

void SecondScreenPage::receive(Json map)
{
    if (MineLogUtil::consoleEnabled())
        MineLogUtil::log(QStringLiteral("readDataFromMainScreen   ---") + jsonText(map));
    // The message the record shown was read from is kept until the newest one is read, which
    // compares its lines with it.
    if (!_unread)
        _shownMap = std::move(_data);
    _data = std::move(map);
    _unread = true;
    QTimer::singleShot(readDelayMs, Qt::PreciseTimer, this, &SecondScreenPage::readLatest);
}

void SecondScreenPage::readLatest()
{
    // Only the lines of the newest message that are not written as in the one shown are read,
    // the others stay as shown; a read with nothing newer reads no line.
    std::optional<QList<int>> changed;
    if (_shownWhole)
        changed = _unread ? SecondScreenData::changedLines(_shownMap, _data) : QList<int>();
    _unread = false;
    _shownMap = Json();
    bool linesRead = true;
    SecondScreenData next = changed ? SecondScreenData::fromJson(_data, *changed, std::move(_screenData), &linesRead)
                                    : SecondScreenData::fromJson(_data, &linesRead);
    // A sale that did not read leaves nothing to compare the next one with: that one is read whole.
    _shownWhole = linesRead;
    // The same cart beside the same pictures: the cart view shows the change in place.
    const bool inPlace = _info && showsCart() && next.secondScreenType == _screenData.secondScreenType
                         && next.imageSet.customize == _imageSet.customize && next.imageSet.duration == _imageSet.duration;
    _screenData = std::move(next);
    _imageSet = _screenData.imageSet;
    if (!inPlace) {
        build();
        return;
    }
    ++_shown;
    // The cart view repaints the rows and the texts it changed, nothing else.
    _info->showData(_screenData, changed ? &*changed : nullptr);
    // The probe reports after a paint; a change out of sight paints nothing of its own.
    if (_probing)
        update(QRect(0, 0, 1, 1));
}

void SecondScreenPage::build()
{
    ++_shown;
    ++_builds;
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    auto *col = new QVBoxLayout(_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const QStringList pictures = SecondScreenPictures::playList(_imageSet);
    _slides = nullptr;
    _info = nullptr;
    if (showsCart()) {
        auto *header = new QWidget(_content);
        header->setFixedHeight(60);
        auto *hl = new QHBoxLayout(header);
        hl->setSpacing(8);
        hl->addStretch(1);
        hl->addWidget(IImage::assetSvg(QStringLiteral("icon_logo"), {.size = QSizeF(32, 32)}, header));
        hl->addWidget(new ICommonText(TextSet::medium(QStringLiteral("VelmoraAI零售"), {.fontSize = IFontSize::s22}),
                                      {.overflow = TextOverflow::ellipsis, .maxLines = 2}, header));
        hl->addStretch(1);
        col->addWidget(header);
        if (!_imageSet.customize.isEmpty()) {
            auto *row = new QHBoxLayout;
            row->setSpacing(0);
            _slides = new SecondScreenSlides(pictures, _imageSet.duration, _content);
            row->addWidget(_slides, 618);
            _info = new CashierInfoView(_screenData, false, _content);
            row->addWidget(_info, 382);
            col->addLayout(row, 1);
        } else {
            _info = new CashierInfoView(_screenData, true, _content);
            col->addWidget(_info, 1);
        }
    } else {
        _slides = new SecondScreenSlides(pictures, _imageSet.duration, _content);
        col->addWidget(_slides, 1);
    }
    layout()->addWidget(_content);
    update();
}

QStringList SecondScreenPage::shownTexts() const
{
    QStringList out;
    if (!_content)
        return out;
    // The cart's rows are painted, not text controls: their texts stand where the list stands.
    for (const QWidget *w : _content->findChildren<QWidget *>()) {
        if (const auto *t = qobject_cast<const ICommonText *>(w))
            out << t->plainText();
        else if (const auto *lines = qobject_cast<const second_screen::CashierProductList *>(w))
            out << lines->texts();
    }
    return out;
}

void SecondScreenPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), IColors::c_main_default(Opa::p20));
}

bool SecondScreenPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && _probed != _shown && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == window()) {
        _probed = _shown;
        // After the window's whole repaint, so the report follows the pixels; it names that
        // time on the steady clock, since gathering the report takes time itself.
        QTimer::singleShot(0, this, [this] {
            const long long paintedAt = std::chrono::steady_clock::now().time_since_epoch().count();
            probe(paintedAt, probeCpuMs() - _probeCpu);
        });
    }
    return false;
}

void SecondScreenPage::probe(long long paintedAt, double cpuMs)
{
    const QString path = qEnvironmentVariable("ORVANE_SECOND_SCREEN_PROBE");
    Json texts = Json::array();
    for (const QString &t : shownTexts())
        texts.push_back(toStd(t));
    Json slides = Json::array();
    if (_slides)
        for (const QString &s : _slides->pictures())
            slides.push_back(toStd(s));
    const QWidget *win = window(); // the frame the main window placed
    const QRect g = win->geometry();
    const Json state{{"shown", _shown},
                     {"build", _builds},
                     {"type", toStd(_screenData.secondScreenType)},
                     {"texts", texts},
                     {"slides", slides},
                     {"title", toStd(win->windowTitle())},
                     {"textScale", SizeAdapt::scaleText()},
                     {"geometry", Json::array({g.x(), g.y(), g.width(), g.height()})},
                     {"visible", isVisible()}};
    CheckedFile::replace(path, jsonText(state).toUtf8(), false); // a probe's report: no sync
    const QString picture = qEnvironmentVariable("ORVANE_SECOND_SCREEN_PICTURE");
    if (!picture.isEmpty())
        grab().save(picture);
    // The thread's CPU time from the last report to this paint (the message read, the page
    // changed and painted), then the paint itself.
    std::printf("cpu %d %.3f ms\n", _shown, cpuMs);
    std::printf("painted %d at %lld ns\n", _shown, paintedAt);
    std::fflush(stdout);
    _probeCpu = probeCpuMs();
}

void SecondScreenPage::relayout()
{
    build();
    --_shown; // the same message, laid out again
}
