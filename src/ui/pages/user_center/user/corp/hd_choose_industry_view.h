#pragma once
// The desktop industry chooser dialog: a grid of industries and "确定", whose effect depends on
// the mode it was opened in (create a merchant, demo login, change the industry).
#include "api_center/model/corporation/corporation.h"
#include "common/enum/shared_enums.h"
#include "ui/pages/user_center/user/corp/choose_industry_logic.h"
#include "ui/view/base/base_page.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QGridLayout;
class QPushButton;
class Route;

class IndustryGridView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 6;
    explicit IndustryGridView(ChooseIndustryLogic *logic, QWidget *parent = nullptr);
    void rebuild();

private:
    QPointer<ChooseIndustryLogic> _logic;
    QGridLayout *_grid;
};

class HDChooseIndustryView : public BaseStateless<ChooseIndustryLogic> {
    Q_OBJECT
public:
    using CallBack = std::function<void(const Industry &industry, const Corporation &corporation)>;

    HDChooseIndustryView(CallBack callBack, std::optional<Industry> industry, FromWhere fromWhere,
                         QWidget *parent = nullptr);
    static Route *show(CallBack callBack, std::optional<Industry> industry, FromWhere fromWhere = FromWhere::none);

    void _onClickSure();
    ChooseIndustryLogic *logic() const;
    FromWhere fromWhere() const { return _from; }

private:
    void close();
    CallBack _callBack;
    FromWhere _from;
    QPointer<ChooseIndustryLogic> _logic;
};
