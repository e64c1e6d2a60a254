#pragma once
// The desktop panel of the AI scale mode: search, "重新识别", the weight in the LED face, the
// recognised (or searched) weighed goods and the learning tip.
#include "common/enum/shared_enums.h"
#include "ui/component/refresh/i_common_refresher.h"

#include <QPointer>
#include <QWidget>

class ChooseAiBalanceProductLogic;
class ChooseProductLogic;
class ICommonRefresher;
class ICommonText;
class QHBoxLayout;
class Route;

class HDAiBalanceProductView : public QWidget {
    Q_OBJECT
public:
    explicit HDAiBalanceProductView(BillType billType, QWidget *parent = nullptr);
    ~HDAiBalanceProductView() override;

    // Columns, tile height and spacing of the grid for a bill type on a screen this wide.
    static GridDelegate gridFor(BillType billType, double screenWidth);

    // What the panel shows, for tests and pictures.
    QString weightText() const;
    QString unitText() const;
    bool isTipShown() const;
    QStringList emptyTexts() const;
    ICommonRefresher *grid() const { return _grid; }
    QWidget *retryButton() const { return _retry; }
    QWidget *tipCloseButton() const { return _tipClose; }
    const GridDelegate &gridDelegate() const { return _gridDelegate; }
    void tapTile(int index);

    // The AI scale controller of the goods chooser of billType, none without that chooser.
    static ChooseAiBalanceProductLogic *logicOf(BillType billType);
    // The close-tip dialog.
    static Route *showCloseTip(BillType billType);

private:
    void rebuildWeight();
    void rebuildTip();
    void reloadGrid();
    QWidget *emptyView();

    BillType _billType;
    double _screenWidth;
    GridDelegate _gridDelegate;
    QPointer<ChooseAiBalanceProductLogic> _logic;
    QHBoxLayout *_weightRow = nullptr;
    ICommonText *_weight = nullptr; // the weight and its unit, built again at each change
    ICommonRefresher *_grid = nullptr;
    QWidget *_retry = nullptr;
    QWidget *_tip = nullptr;
    QWidget *_tipClose = nullptr;
};
