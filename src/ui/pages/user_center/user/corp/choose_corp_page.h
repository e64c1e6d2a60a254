#pragma once
// "/choose_corp": the account's merchants in two sections, "我的商户" and "我加入的商户".
#include "router/router_arguments.h"

#include <QPointer>
#include <QWidget>

class ChooseCorpLogic;
class QGridLayout;

class ChooseCorpPage : public QWidget {
    Q_OBJECT
public:
    explicit ChooseCorpPage(const SendArguments &arguments, QWidget *parent = nullptr);
    ChooseCorpLogic *logic() const;
    void rebuild();

private:
    QPointer<ChooseCorpLogic> _logic;
    QGridLayout *_mine;
    QGridLayout *_joined;
};
