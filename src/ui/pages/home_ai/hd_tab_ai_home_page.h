#pragma once
// The desktop AI tab: today's and yesterday's figures, the assistant's chat box and the six AI
// tools; the beginner guide in their place while beginner tasks remain.
#include "ui/view/base/base_page.h"
#include "ui/mainstay/i_menu.h"
#include "ui/pages/home_ai/ai_home_ports.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

class AiCommonLogic;
class HomeLogic;
class INormalTextField;
class QLabel;
class QVariantAnimation;
class QVBoxLayout;

class HDTopSaleValueView : public QWidget {
    Q_OBJECT
public:
    HDTopSaleValueView(HomeLogic *homeLogic, AiCommonLogic *aiLogic, std::function<void(const IMenu &)> onTapValue,
                       QWidget *parent = nullptr);
    ~HDTopSaleValueView() override;

    // Per cell: today's text and yesterday's line.
    QList<QPair<QString, QString>> cellTexts() const;
    QString updateText() const;
    QWidget *eyeButton() const { return _eye; }
    QWidget *header() const { return _header; }
    QList<QWidget *> cells() const { return _cells; }
    bool isSpinning() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshTexts();
    QPointer<HomeLogic> _home;
    std::function<void(const IMenu &)> _onTapValue;
    QVariantAnimation *_rotation = nullptr;
    QWidget *_header = nullptr;
    QWidget *_spinner = nullptr;
    QLabel *_update = nullptr;
    QWidget *_eye = nullptr;
    QList<QWidget *> _cells;
    QList<QPair<QLabel *, QLabel *>> _texts;
};

class HDAiHomeChatView : public QWidget {
    Q_OBJECT
public:
    explicit HDAiHomeChatView(AiHomePorts ports, QWidget *parent = nullptr);

    QPlainTextEdit *questionField() const { return _field; }
    QList<QWidget *> chips() const { return _chips; }
    QWidget *sendButton() const { return _send; }
    QWidget *historyButton() const { return _history; }
    void send();

private:
    AiHomePorts _ports;
    INormalTextField *_question = nullptr;
    QPointer<QPlainTextEdit> _field; // the question field's text controller, handed over when made
    QList<QWidget *> _chips;
    QWidget *_send = nullptr;
    QWidget *_history = nullptr;
};

class HDAiToolEntryView : public QWidget {
    Q_OBJECT
public:
    HDAiToolEntryView(AiCommonLogic *logic, std::function<void(MenuMark)> onTap, QWidget *parent = nullptr);
    // The tappable parts, by the entry's mark.
    QWidget *entry(MenuMark mark) const;

private:
    QList<QPair<MenuMark, QWidget *>> _entries;
};

class HDTabAIHomePage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDTabAIHomePage(AiCommonLogic *ai, QWidget *parent = nullptr);

    bool guideStateKnown = false;
    // What the body holds now: nothing, the guide or the three blocks.
    QWidget *body() const { return _body; }
    HDTopSaleValueView *figures() const { return _figures; }
    HDAiHomeChatView *chat() const { return _chat; }
    HDAiToolEntryView *tools() const { return _tools; }

    void onTapValue(const IMenu &menu);
    void onTapTool(MenuMark mark);

private:
    void rebuildBody();
    QPointer<AiCommonLogic> _ai;
    QVBoxLayout *_column = nullptr;
    QWidget *_body = nullptr;
    HDTopSaleValueView *_figures = nullptr;
    HDAiHomeChatView *_chat = nullptr;
    HDAiToolEntryView *_tools = nullptr;
};
