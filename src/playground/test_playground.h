#pragma once
// Shared pieces of the developer playground pages: the sample goods payload, the page-bar helper,
// the buttons; and the registration of every playground route.
#include "api_center/model/product/product_detail.h"
#include "router/router_arguments.h"
#include "ui/component/text/i_common_text_view.h"

#include <QWidget>
#include <functional>
#include <optional>

class ICustomButton;

// The payload of the half-screen views: one goods record.
class TestProductSend : public IParams {
public:
    explicit TestProductSend(ProductDetail product) : product(std::move(product)) {}
    ProductDetail product;
    Json toJson() const override { return product.toJson(); }
    QString typeName() const override { return QStringLiteral("ProductDetail"); }
};

// A text of the control library whose content the page replaces.
class TestTextSlot : public QWidget {
    Q_OBJECT
public:
    explicit TestTextSlot(const QList<TextSet> &sets, const ICommonTextArgs &args = {}, QWidget *parent = nullptr);
    void setSets(const QList<TextSet> &sets);
    void setText(const QString &text) { setSets({TextSet::normal(text)}); }
    QString plainText() const;
    ICommonText *text() const { return _text; }

private:
    ICommonTextArgs _args;
    ICommonText *_text = nullptr;
};

namespace playground {

// A goods record of id 0, status 1, type 1, "未分类", everything else empty, with this bar code.
ProductDetail sampleProduct(const QString &barCode);
IParamsPtr sampleProductParams(const QString &barCode);

// The width pages lay out against when none is given: the main navigator's.
double screenWidth(std::optional<double> given = std::nullopt);

// The main-colour button the pages use; width absent: as wide as its text.
ICustomButton *button(const QString &text, std::function<void()> onTap, std::optional<double> width = std::nullopt,
                      QWidget *parent = nullptr);

// The page's top bar of the bar control; back pops the main navigator unless lead is given.
struct BarArgs {
    QString title;
    ITransition transition = ITransition::push;
    std::optional<QColor> background;
    std::function<void()> lead;
};
QWidget *pageBar(const BarArgs &args, QWidget *parent);

} // namespace playground

// Hands every playground route key its page (playground_routes.cpp, above the pages).
void registerPlaygroundPages();
