#include <algorithm>

#include "base/text.h"
#include "controls.h"
#include "dialogs/dialogs.h"
#include "disks/loading.h"
#include "disks/products.h"
#include "help.h"
#include "texts.h"
#include "window/icon.h"

namespace tamrel::wansetup {
namespace {

DialogTemplate productLayout() {
    using namespace ui;
    // clang-format off
    return {"Select Product for WAN Installation", Column{
        Label{"&Product to install:"},
        ListBox{kProductList}.lines(6).width(50),
        Buttons{Button{kLoadDisksButton, "&Load Disks..."}, Ok{}, Cancel{}, Help{}}},
        Icon::Package};
    // clang-format on
}

/// Asks for a product's disks and brings the list up to date. Gives the product's place in it, also when the
/// user keeps the copy that was there.
std::optional<int> loadProduct(HWND owner, std::vector<Product>& products) {
    std::string path = "A:\\";
    std::optional<Product> product;
    while (!product) {
        if (!askForPath(owner, products.empty() ? PathQuestion::kFirstProduct : PathQuestion::kAnotherProduct,
                        path))
            return std::nullopt;
        product = awaitProduct(owner, path);
    }

    // Codes name directories, so two that differ only in case are the same.
    const auto known = std::ranges::find_if(
        products, [&](const Product& each) { return equalIgnoringCase(each.code, product->code); });
    const int place = static_cast<int>(known - products.begin());
    if (known != products.end() &&
        MessageBox(owner, kStrings[kOverwriteQuestion], kStrings[kOverwriteCaption],
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return place;
    if (!loadDisks(owner, product->code, path)) return std::nullopt;
    (known == products.end() ? products.emplace_back() : *known) = *product;
    return place;
}

class ProductDialog : public HelpedDialog {
public:
    ProductDialog(std::vector<Product> products, Product& choice)
        : HelpedDialog(productLayout(), kProductHelp), products_(std::move(products)), choice_(choice) {}

private:
    void onInit() override { fill(0); }

    void fill(int selection) {
        list(kProductList).clear();
        for (const Product& product : products_) list(kProductList).add(product.description);
        list(kProductList).select(selection);
    }

    void onClick(int id) override {
        if (id != kLoadDisksButton) return;
        if (const std::optional<int> place = loadProduct(handle(), products_)) fill(*place);
    }

    void onDoubleClick(int) override { onOk(); }

    void onOk() override {
        const int line = list(kProductList).selection();
        if (line == ListControl::kNone) return;
        choice_ = products_[line];
        end(IDOK);
    }

    std::vector<Product> products_;
    Product& choice_;
};

}  // namespace

bool chooseProduct(HWND owner, Choices& choices) {
    std::vector<Product> products = listProducts();
    if (products.empty() && !loadProduct(owner, products)) return false;
    if (ProductDialog(std::move(products), choices.product).run(owner) == IDOK) return true;
    choices.product.code.clear();
    return false;
}

}  // namespace tamrel::wansetup
