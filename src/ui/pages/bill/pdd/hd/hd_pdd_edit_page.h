/*
 * Declares two stocktake editors, one for the desktop and one for the phone, that work on the same
 * kind of logic object. Each page holds its logic weakly and keeps raw pointers to the line table,
 * the difference label and the remark view it exposes through getters. The desktop page can also
 * tell whether it is showing its empty state, while the phone page exposes its bottom bar and the
 * box around its lines.
 */
#pragma once
// The stocktake editor pages: the desktop "/hd_pdd_edit" with the goods chooser beside the lines,
// and the phone "/mobile_pdd_edit", which adds goods through the phone chooser page.
#include "api_center/model/bill/pdd.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/bill/pdd/common/pdd_edit_views.h"
#include "ui/pages/shared/common_list_item.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class PddEditLogic;
class QLabel;
class StockLineTable;

// The remark of the bill on one line, cut with an ellipsis, then the edit icon; a tap edits it.
class PddRemarkView : public QWidget {
public:
    PddRemarkView(std::function<void()> onTap, QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return _text; }
    QString shownText() const;
    QWidget *icon() const { return _icon; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    static constexpr int kIcon = 16, kGap = 4;
    void elide();
    std::function<void()> _onTap;
    // The uncut remark. text() returns this one, so a caller that edits or compares the remark
    // never works on the shortened form shown in the label.
    QString _text;
    QLabel *_label = nullptr;
    QWidget *_icon = nullptr;
};

class HDPddEditPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDPddEditPage(PddEditLogic *logic, QWidget *parent = nullptr);
    PddEditLogic *logic() const;
    StockLineTable *table() const { return _table; }
    QLabel *difLabel() const { return _dif; }
    PddRemarkView *remarkView() const { return _remark; }
    bool isShowingEmpty() const;
    void goBack();
    void refresh();

private:
    // Not owned: a QPointer turns null when the logic is destroyed elsewhere, so code reached from
    // late callbacks has to test it before use.
    QPointer<PddEditLogic> _logic;
    StockLineTable *_table = nullptr;
    QLabel *_dif = nullptr;
    PddRemarkView *_remark = nullptr;
};

class MobilePddEditPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobilePddEditPage(PddEditLogic *logic, QWidget *parent = nullptr);
    PddEditLogic *logic() const;
    QWidget *bottomBar() const { return _bottom; }
    StockLineTable *table() const { return _table; }
    QLabel *difLabel() const { return _dif; }
    PddRemarkView *remarkView() const { return _remark; }
    QWidget *linesBox() const { return _linesBox; }
    void goBack();
    void refresh();

private:
    // Weak for the same reason as on the desktop page; the widgets below are plain pointers and
    // stay null until they are built.
    QPointer<PddEditLogic> _logic;
    QWidget *_bottom = nullptr;
    QWidget *_linesBox = nullptr;
    StockLineTable *_table = nullptr;
    QLabel *_dif = nullptr;
    PddRemarkView *_remark = nullptr;
};
