#pragma once
// "/choose_corp": the account's merchants in two sections, "我的商户" and "我加入的商户".
#include "router/router_arguments.h"
#include "ui/pages/user_center/user/corp/choose_corp_logic.h"
#include "ui/view/base/base_page.h"

#include <QPointer>
#include <QWidget>

class QLayout;

class ChooseCorpPage : public BaseStateless<ChooseCorpLogic> {
    Q_OBJECT
public:
    explicit ChooseCorpPage(const SendArguments &arguments, QWidget *parent = nullptr);
    ChooseCorpLogic *logic() const;
    void rebuild();

private:
    // A merchant cell's tap: the switching sequence; the add cell's tap: the add path.
    void _clickToChangeCorporation(const ChoiceCorporation &corp);
    void _toCreateCorporation();
    QPointer<ChooseCorpLogic> _logic;
    QLayout *_mine;
    QLayout *_joined;
};
