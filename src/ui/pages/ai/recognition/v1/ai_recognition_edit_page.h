#pragma once
// "/ai_recognition_edit": the first-generation entry of AI purchase recognition, with a text tab,
// a picture tab and, from the purchase editor, a scan tab.
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"

class AIEditProvider;
struct AIBillPorts;
struct AIRecognitionV1Ports;
class QPlainTextEdit;
class AITabPager;
class QVBoxLayout;
class ISlidingSegmentBase;

class AIRecognitionEditPage : public BaseStateful {
    Q_OBJECT
public:
    static constexpr int kTabSlideMs = 250;

    AIRecognitionEditPage(const AIBillPorts &ports, const AIRecognitionV1Ports &pickers, const SendArguments &arguments,
                          QWidget *parent = nullptr);

    AIEditProvider *provider() const { return _provider; }
    QPlainTextEdit *textField() const { return _text; }
    AITabPager *tabPages() const { return _pages; }
    ISlidingSegmentBase *segment() const { return _segment; }

    // The segment's choice, as a tap on it reports it.
    void chooseTab(int index);

private:
    void rebuildBar();
    void rebuildStartButton();
    QWidget *tabCard(const QString &title, const QString &tip, QWidget *content, QWidget *buttons);
    QWidget *textTab();
    QWidget *pictureTab();
    QWidget *scanTab();

    AIEditProvider *_provider;
    ITransition _transition;
    QVBoxLayout *_barHost = nullptr;
    QVBoxLayout *_startHost = nullptr;
    QPlainTextEdit *_text = nullptr;
    AITabPager *_pages = nullptr;
    ISlidingSegmentBase *_segment = nullptr;
};
