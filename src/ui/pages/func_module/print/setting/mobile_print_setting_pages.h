#pragma once
// The phone layout of the receipt and label settings: a setting list and a content page each.
#include <QWidget>
#include <QPointer>

class IAddSubInputCell;
class LabelSettingLogic;
class SmallTicketSettingLogic;
class QVBoxLayout;

// "/mobile_small_ticket_setting" ("小票打印设置").
class MobileSmallTicketSettingPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileSmallTicketSettingPage(QWidget *parent = nullptr);
    SmallTicketSettingLogic *logic() const;
    void choosePaper();

private:
    void refresh();
    QPointer<SmallTicketSettingLogic> _logic;
    QVBoxLayout *_list;
    QPointer<IAddSubInputCell> _countRow;
};

// "/mobile_small_ticket_content" ("选择打印内容"): the switches, the bottom text and a preview.
class MobileSmallTicketContentPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileSmallTicketContentPage(QWidget *parent = nullptr);

private:
    void refresh();
    QPointer<SmallTicketSettingLogic> _logic;
    QVBoxLayout *_list;
};

// "/mobile_label_setting" ("标签打印设置").
class MobileLabelSettingPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileLabelSettingPage(QWidget *parent = nullptr);
    LabelSettingLogic *logic() const;
    void choosePaper();

private:
    void refresh();
    QPointer<LabelSettingLogic> _logic;
    QVBoxLayout *_list;
};

// "/mobile_label_content" ("选择打印内容").
class MobileLabelContentPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileLabelContentPage(QWidget *parent = nullptr);

private:
    void refresh();
    QPointer<LabelSettingLogic> _logic;
    QVBoxLayout *_list;
};

void registerMobilePrintSettingPages();
