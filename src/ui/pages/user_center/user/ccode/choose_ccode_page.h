#pragma once
// "/choose_ccode": the searchable, indexed list of calling codes.
#include "router/router_arguments.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ChooseCCodeLogic;
class IndexCodeList;
class ISearchBar;
class QLabel;
class Route;

class ChooseCCodePage : public QWidget {
    Q_OBJECT
public:
    explicit ChooseCCodePage(const SendArguments &arguments, QWidget *parent = nullptr);

    // The desktop chooser: a half-screen panel; onChoose hears of a choice.
    static Route *show(const SendArguments &arguments, std::function<void(const PopArguments &)> onChoose);
    // Arguments as the phone fields open the chooser.
    static SendArguments arguments(bool isNeedStore, ITransition transition = ITransition::push);

    void rebuild();
    void chooseRow(int index);
    IndexCodeList *list() const { return _list; }
    ISearchBar *search() const { return _search; }
    QLabel *emptyText() const { return _empty; }

private:
    SendArguments _arguments;
    QPointer<ChooseCCodeLogic> _logic;
    ISearchBar *_search;
    IndexCodeList *_list;
    QLabel *_empty;
};
