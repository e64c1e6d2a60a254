#pragma once
// The desktop goods list's bulk dialogs (move to a category, generate barcodes, start or stop) and
// the result of a bulk delete with failures. Every choice of the move and start/stop dialogs lives
// in the goods list controller; the barcode dialog keeps its scope itself.
#include "ui/component/dialog/i_common_alert_view.h"

#include <QPointer>

class ICheckCell;
class ICommonText;
class ICustomButton;
class ISelectiveCell;
class ProductListLogic;
class QLabel;
class QListView;
class QVBoxLayout;
class RebuildLater;
class Route;

// A white card of a fixed size on the transparent dialog page; rebuilt from scratch on changes.
class HDProductListDialogBase : public ICommonAlertPage {
    Q_OBJECT
public:
    HDProductListDialogBase(QSize cardSize, QWidget *parent = nullptr);
    ProductListLogic *logic() const;
    QWidget *cardWidget() const { return _cardWidget; }
    ICheckCell *scopeRow(int index) const { return index >= 0 && index < _rows.size() ? _rows[index] : nullptr; }
    ICustomButton *cancelButton() const { return _cancel; }
    ICustomButton *sureButton() const { return _sure; }
    ICommonText *titleText() const { return _title; }

protected:
    // Clears the card and calls build().
    void rebuild();
    virtual void build(QVBoxLayout *column) = 0;
    void addTitle(QVBoxLayout *column, const QString &text);
    void addScopeRow(QVBoxLayout *column, const QString &text, bool selected, std::function<void()> onTap);
    void addButtons(QVBoxLayout *column, std::function<void()> onSure);
    void rebuildLater();

    QWidget *_cardWidget;
    QWidget *_content = nullptr;
    QList<ICheckCell *> _rows;
    ICommonText *_title = nullptr;
    ICustomButton *_cancel = nullptr;
    ICustomButton *_sure = nullptr;
    RebuildLater *_rebuildLater = nullptr;
};

class HDMoveCategoryDialog : public HDProductListDialogBase {
    Q_OBJECT
public:
    explicit HDMoveCategoryDialog(QWidget *parent = nullptr);
    static Route *show();
    ISelectiveCell *currentCell() const { return _currentCell; }
    ISelectiveCell *targetCell() const { return _targetCell; }
    // The category chooser of a field, with the chooser's defaults.
    void chooseCurrent();
    void chooseTarget();

protected:
    void build(QVBoxLayout *column) override;

private:
    ISelectiveCell *_currentCell = nullptr;
    ISelectiveCell *_targetCell = nullptr;
};

class HDProductSetCodeModeDialog : public HDProductListDialogBase {
    Q_OBJECT
public:
    explicit HDProductSetCodeModeDialog(QWidget *parent = nullptr);
    static Route *show();
    int codeScope() const { return _scope; }
    // The ids "确定" hands over in the current scope.
    QList<int64_t> idsToSend() const;

protected:
    void build(QVBoxLayout *column) override;

private:
    int _scope = 0;
};

class HDStartProductDialog : public HDProductListDialogBase {
    Q_OBJECT
public:
    explicit HDStartProductDialog(QWidget *parent = nullptr);
    static Route *show();
    ISelectiveCell *statusCell() const { return _statusCell; }
    // The top bar's close icon (tag "close").
    QWidget *closeButton() const { return _close; }

protected:
    void build(QVBoxLayout *column) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    ISelectiveCell *_statusCell = nullptr;
    QWidget *_close = nullptr;
};

class HDFailedProductView : public ICommonAlertPage {
    Q_OBJECT
public:
    explicit HDFailedProductView(QWidget *parent = nullptr);
    static Route *show();
    QLabel *resultLabel() const { return _result; }
    QListView *failedList() const { return _list; }
    ICustomButton *okButton() const { return _ok; }
    // The line texts of the table, numbered from 1.
    QStringList lineTexts() const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *_cardWidget;
    QLabel *_result;
    QListView *_list;
    ICustomButton *_ok;
};
