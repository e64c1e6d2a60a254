#pragma once
// The label print preview panel: every label as it will print, the copies, the label printer and
// the print button. Opened over the right of the screen by show().
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/product_trans.h"
#include "router/router_arguments.h"
#include "storage/print_storage.h"

#include <QList>
#include <QWidget>
#include <optional>
#include <QPointer>

class BarcodeInfoView;
class IAddSubTextField;
class ICustomButton;
class ISelectiveCell;
class PrintPreViewLogic;
class QLabel;
class QScrollArea;
class QStackedWidget;

class PrintPreViewView : public QWidget {
    Q_OBJECT
public:
    explicit PrintPreViewView(PrintPreViewLogic *logic, QWidget *parent = nullptr);

    static void show(const QList<ProductTransItem> &rows, const std::optional<ProductDetail> &productDetail = std::nullopt);
    void jumperSetting();

    PrintPreViewLogic *logic() const;
    QStackedWidget *pager() const { return _pager; }
    QLabel *counter() const { return _counter; }
    QLabel *dots() const { return _dots; }
    QLabel *summary() const { return _summary; }
    IAddSubTextField *countField() const { return _count; }
    ISelectiveCell *printerCell() const { return _printer; }
    ICustomButton *printButton() const { return _print; }
    QScrollArea *body() const { return _bodyScroll; }
    BarcodeInfoView *cardAt(int index) const;
    // Shows page index as a swipe would.
    void swipeTo(int index);
    // The copies field's typing ended with text.
    void onCountEditEnd(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void refreshCards();
    QPointer<PrintPreViewLogic> _logic;
    QScrollArea *_bodyScroll;
    QStackedWidget *_pager;
    QLabel *_counter;
    QLabel *_dots;
    QLabel *_summary;
    IAddSubTextField *_count;
    ISelectiveCell *_printer;
    ICustomButton *_print;
    QList<BarcodeInfoView *> _cards;
    int _pressX = -1;
};

// "/mobile_preview": the receipt or the sample label at phone size.
class MobilePreviewPage : public QWidget {
    Q_OBJECT
public:
    explicit MobilePreviewPage(const SendArguments &arguments, QWidget *parent = nullptr);
    PrintType type() const { return _type; }

private:
    PrintType _type = PrintType::smallTicket;
};

void registerPrintPreviewPages();
