#pragma once
// The desktop activity editor "/hd_marketing_edit": top bar, the form of four sections and the
// bottom bar; typing changes the record quietly, so a thousand goods rows are not built again.
#include "api_center/model/bill/sale_item.h"
#include "api_center/model/marketing/marketing.h"
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>

class HDNormalInputCell;
class HDNumberInputCell;
class IMultiSelectBar;
class MarketingEditLogic;
class MarketingEditSend;
class QLabel;
class QVBoxLayout;
class RebuildLater;

// One goods row of the editor: the line's picture (a network picture with its placeholder), its
// texts in the heading's columns and the delete icon.
class IImageView;
class HDMarketingEditProductCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    HDMarketingEditProductCell(int index, const SaleItem &line, QWidget *parent = nullptr);
    int index() const { return _index; }
    const SaleItem &line() const { return _line; }
    IImageView *picture() const { return _picture; }
    // The texts of the columns: name, bar code, unit, retail price, member price, stock.
    static QStringList texts(const SaleItem &line);
    static QList<QRect> columns(const QRect &row);
    static QRect deleteRect(const QRect &row);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int _index;
    SaleItem _line;
    IImageView *_picture;
};

// The goods table: heading and one cell for each of the chooser's confirmed lines.
class HDMarketingEditProductView : public QWidget {
    Q_OBJECT
public:
    explicit HDMarketingEditProductView(QWidget *parent = nullptr);
    int rowCount() const;
    QList<HDMarketingEditProductCell *> cells() const { return _cells; }

private:
    void refreshRows();
    QWidget *_rows;
    QVBoxLayout *_rowsLayout;
    QList<HDMarketingEditProductCell *> _cells;
};

// The form over the controller.
class HDMarketingView : public QScrollArea {
    Q_OBJECT
public:
    explicit HDMarketingView(MarketingEditLogic *logic, QWidget *parent = nullptr);
    HDNormalInputCell *nameCell() const { return _name; }
    HDNumberInputCell *discCell() const { return _disc; }
    // The amount fields of rule i: threshold, reduction.
    QPair<HDNumberInputCell *, HDNumberInputCell *> ruleCells(int i) const;
    // The error texts under rule i (threshold half, reduction half).
    QPair<QString, QString> ruleErrors(int i) const;
    IMultiSelectBar *weekBar() const { return _week; }
    HDMarketingEditProductView *goodsView() const { return _goods; }
    QWidget *findNamed(const QString &name) const;
    int rebuildCount() const { return _rebuilds; }
    // Runs a setter of an editor's change without rebuilding the form for it.
    void quietly(const std::function<void()> &change);
    // A rebuild is asked for and not run yet: the fields shown are about to be replaced.
    bool isRebuildPending() const;

private:
    void scheduleRebuild();
    void rebuild();
    QString state() const;
    QWidget *_basic(QWidget *parent);
    QWidget *_time(QWidget *parent);
    QWidget *_content(QWidget *parent);
    QWidget *_goodsSection(QWidget *parent);

    QPointer<MarketingEditLogic> _logic;
    QString _shownState;
    // The goods lines' part of state(), kept while the record holds the same list.
    mutable QList<ActivityProducts> _stateLines;
    mutable QString _stateLinesText;
    bool _quiet = false;
    RebuildLater *_rebuildLater = nullptr;
    int _rebuilds = 0;
    HDNormalInputCell *_name = nullptr;
    HDNumberInputCell *_disc = nullptr;
    QList<QPair<HDNumberInputCell *, HDNumberInputCell *>> _rules;
    QList<QPair<QString, QString>> _ruleErrors;
    IMultiSelectBar *_week = nullptr;
    HDMarketingEditProductView *_goods = nullptr;
};

class HDMarketingEditPage : public BaseStateful {
    Q_OBJECT
public:
    HDMarketingEditPage(MarketingEditLogic *logic, const SendArguments &arguments, QWidget *parent = nullptr);
    MarketingEditLogic *logic() const;
    HDMarketingView *form() const { return _form; }
    QString titleText() const;
    QWidget *saveButton() const { return _save; }
    QWidget *cancelButton() const { return _cancel; }

private:
    QPointer<MarketingEditLogic> _logic;
    HDMarketingView *_form = nullptr;
    QLabel *_title = nullptr;
    QWidget *_save = nullptr;
    QWidget *_cancel = nullptr;
};
