#pragma once
// The page of the customer-facing window: the welcome slide show, or the cart with its totals
// beside the shop's own pictures.
#include "api_center/model/other/vice_image_set.h"
#include "common/utils/json_types.h"
#include "ui/component/file_image/i_image.h"
#include "ui/pages/func_module/second_screen/second_screen_data.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QStackedWidget;
class QTimer;
#include "ui/pages/func_module/second_screen/iview/cashier_info_view.h"

// What a picture text of the settings names.
class SecondScreenPictures {
public:
    static bool isHttp(const QString &text);
    // A web address (or "" for the placeholder), else the shipped picture of that name.
    static ImageSource sourceOf(const QString &text);
    // The pictures a setting plays: its custom ones, else the shipped default.
    static QStringList playList(const ViceImageSet &set);
};

// Pictures one at a time in a 16:9 area, each for `durationSeconds`, switching without a slide.
class SecondScreenSlides : public QWidget {
    Q_OBJECT
public:
    SecondScreenSlides(const QStringList &pictures, int durationSeconds, QWidget *parent = nullptr);
    const QStringList &pictures() const { return _pictures; }
    QList<ImageSource> sources() const;
    int currentIndex() const;
    int durationSeconds() const { return _duration; }
    void advance();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QStringList _pictures;
    int _duration;
    QStackedWidget *_stack = nullptr;
    QTimer *_timer = nullptr;
};

class SecondScreenPage : public QWidget {
    Q_OBJECT
public:
    // Each message is read this long after it arrives, from the newest one kept by then.
    static inline int readDelayMs = 100;

    explicit SecondScreenPage(const Json &data, QWidget *parent = nullptr);
    // The message shown, built again (the window's text scale changed).
    void relayout();

    // The last message received, whole.
    const Json &data() const { return _data; }
    const SecondScreenData &screenData() const { return _screenData; }
    const ViceImageSet &imageSet() const { return _imageSet; }
    bool showsCart() const { return _screenData.secondScreenType == QLatin1String("cashier"); }
    SecondScreenSlides *slides() const { return _slides; }
    CashierInfoView *infoView() const { return _info; }
    // Messages shown (a change of the same cart is shown in place) and the times the page was
    // built anew.
    int shownCount() const { return _shown; }
    int buildCount() const { return _builds; }
    // One message of the main window, as the channel hands it over: it replaces the one kept.
    void receive(Json map);
    // Every text the page draws, in order (checks and the test probe).
    QStringList shownTexts() const;

protected:
    void paintEvent(QPaintEvent *) override;
    // The measurement probe: the first paint in this window after a message was shown.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readLatest();
    void build();
    void probe(long long paintedAt, double cpuMs);

    Json _data; // the last message received, whole
    bool _unread = false; // _data came after the record shown was read
    Json _shownMap; // while _data is unread: the message the record shown was read from
    bool _shownWhole = true; // the record shown holds every line of the message it was read from
    SecondScreenData _screenData;
    ViceImageSet _imageSet;
    QWidget *_content = nullptr;
    QPointer<SecondScreenSlides> _slides;
    QPointer<CashierInfoView> _info;
    int _shown = 0;
    int _builds = 0;
    bool _probing = false; // the measurement probe reports each message shown
    int _probed = 0;
    double _probeCpu = 0; // the thread's CPU time at the last probe report
};
