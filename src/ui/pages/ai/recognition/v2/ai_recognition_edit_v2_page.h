#pragma once
// "AI入库" of the second generation: a picture of a supplier's bill or a pasted order text, sent
// to the cloud's recognition. The picture goes on to the recognised table; the text is matched
// to goods at once and opens the recognised goods list.
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"

#include <QPointer>

class AIEditV2Dispatcher;
struct AIBillPorts;
class ICustomButton;
class QLabel;
class AITabPager;
class QTextEdit;
class QVBoxLayout;

class HDAIRecognitionEditV2Page : public BaseStateful {
    Q_OBJECT
public:
    static constexpr double kTabRebuildSeconds = 0.25;
    static constexpr int kTabSlideMs = 250;

    HDAIRecognitionEditV2Page(const AIBillPorts &ports, SendArguments arguments, QWidget *parent = nullptr);
    ~HDAIRecognitionEditV2Page() override;

    AIEditV2Dispatcher *dispatcher() const { return _dispatcher; }
    int tabIndex() const { return _tabIndex; }
    // What a tap on a tab title does.
    void changeTab(int index);
    // What the bar's lead button does: the overlay goes, then the page.
    void leave();

    // The parts a person sees and taps.
    QLabel *barTitle() const { return _barTitle; }
    QWidget *barBadge() const { return _barBadge; }
    QList<QLabel *> tabLabels() const { return _tabLabels; }
    AITabPager *pager() const { return _pager; }
    ICustomButton *pickButton() const { return _pickButton; }
    QTextEdit *textField() const { return _text; }
    ICustomButton *recognizeButton() const { return _recognizeButton; }
    // Which tab the title row shows as current (it follows the tab index, after a delay for 0).
    int shownTab() const { return _shownTab; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildTitle();
    QWidget *_buildTabRow();
    QWidget *_buildPictureTab();
    QWidget *_buildTextTab();
    void _rebuild();
    void _placeRecognizeButton();
    void _spaceLines();

    SendArguments _arguments;
    AIEditV2Dispatcher *_dispatcher;
    int _tabIndex = 0;
    int _shownTab = 0;
    QLabel *_barTitle = nullptr;
    QWidget *_barBadge = nullptr;
    QList<QLabel *> _tabLabels;
    AITabPager *_pager = nullptr;
    ICustomButton *_pickButton = nullptr;
    QTextEdit *_text = nullptr;
    bool _spacingLines = false;
    ICustomButton *_recognizeButton = nullptr;
    QVBoxLayout *_recognizeBox = nullptr;
    bool _recognizeEnabled = false;
};
