#pragma once
// "/mobile_collect_money": the phone face of the collect-money step, a full page over the same
// registered CollectMoneyLogic the desktop collect view shows, found in the container. It prepares
// nothing: it shows what the controller holds and calls its operations.
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/func_module/scan/i_scan_code_view.h"
#include "ui/view/base/base_page.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class CollectMoneyLogic;
class IOnlyShowTextCell;
class QVBoxLayout;

class MobileCollectMoneyPage : public BaseStateless<CollectMoneyLogic> {
    Q_OBJECT
public:
    // The page renders the registered CollectMoneyLogic, looked up as it asks.
    explicit MobileCollectMoneyPage(QWidget *parent = nullptr);

    CollectMoneyLogic *logic() const;
    // "wait", "owe", "composeScan" or "normal".
    QString bodyKind() const { return _bodyKind; }
    // The tab strip's indexes, and the selected one (-1 when none is).
    QList<int> shownTabs() const { return _tabs; }
    int selectedTab() const;
    void tapTab(int index);
    void tapOwe();
    void backAction();
    // The cash tab: keys "0".."9", ".", "00", "delete", "clear", "sure"; the quick amounts "q100",
    // "q50", "q10" and "q5" come only through the key panel's callback, which shows none of them.
    void tapCashKey(const QString &id);
    QString cashFieldText() const;
    QString changeTitle() const;
    QString changeValue() const;
    const QString &buffer() const { return _buffer; }
    IScanCodeView *scanView() const { return _scan; }
    // A code the camera read.
    void onCameraCode(const QString &code);
    QWidget *content() const { return _content; }
    INumberTextField *cashField() const { return _cashField; }
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *buildHeader(const QString &title, bool withOwe);
    QWidget *buildNormal();
    QWidget *buildCash();
    QWidget *buildScanOrApply(bool compose);
    QWidget *buildRecord();
    QWidget *buildBalance();
    void refreshChange();

    QString _bodyKind;
    QList<int> _tabs;
    QVBoxLayout *_body = nullptr;
    QWidget *_content = nullptr;
    QPointer<IScanCodeView> _scan;
    QPointer<INumberTextField> _cashField;
    QPointer<ITextController> _textController;
    QPointer<QWidget> _changeHolder;
    QPointer<IOnlyShowTextCell> _changeCell;
    QString _buffer;
    QString _lastAction;
    bool _cashWasShown = false; // the last build showed the cash field
    QString _cashKeptText;      // what that field held
    int _keysBuiltForWidth = -1; // the page width the cash keys were sized for
};
