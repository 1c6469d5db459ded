/*
 * Answers catalog queries by calling functions that a module exports, each looked up by name at
 * the time of the query. Single texts go through ask, and lists go through enumerate, which calls
 * ask with a rising index. A function the module lacks comes back as null and turns into an empty
 * answer, not an error.
 */
#include "module_catalog.h"

#include "base/text.h"
#include "tafilter/catalog_module.h"

namespace tamrel::tafilter {
namespace {

// Passes the text buffer as the last argument, after those given. A zero result from the function
// means there is no text, just as a null function does.
template <class Function, class... Arguments>
std::optional<std::string> ask(Function* function, Arguments... arguments) {
    FixedText<kCatalogTextSize> text;
    if (!function || !function(arguments..., text.chars)) return std::nullopt;
    return text.str();
}

template <class Function, class... Arguments>
std::vector<std::string> enumerate(Function* function, Arguments... arguments) {
    std::vector<std::string> texts;
    // The first index without a text ends the list, so a missing function gives an empty one. The
    // bound stops at 65534; with <= the 16-bit index would wrap to 0 and never end the loop.
    for (std::uint16_t index = 0; index < UINT16_MAX; ++index) {
        std::optional<std::string> text = ask(function, arguments..., index);
        if (!text) break;
        texts.push_back(*std::move(text));
    }
    return texts;
}

}  // namespace

std::vector<std::string> ModuleCatalog::categories() const {
    return enumerate(module_.find<decltype(DTINV_ENUMCATEGORIES)>("DtInv_EnumCategories"), tag_, version_);
}

std::vector<std::string> ModuleCatalog::fields(const std::string& category) const {
    return enumerate(module_.find<decltype(DTINV_ENUMFIELDS)>("DtInv_EnumFields"), category.c_str());
}

std::vector<std::string> ModuleCatalog::values(const std::string& category, const std::string& field) const {
    return enumerate(module_.find<decltype(DTINV_ENUMFIELDVALUES)>("DtInv_EnumFieldValues"), category.c_str(),
                     field.c_str());
}

std::uint16_t ModuleCatalog::operators(const std::string& category, const std::string& field) const {
    // Stays 0, no operators, unless the module's function fills it in.
    std::uint16_t mask = 0;
    if (const auto function = module_.find<decltype(DTINV_GETFIELDOPERATORS)>("DtInv_GetFieldOperators"))
        function(category.c_str(), field.c_str(), &mask);
    return mask;
}

std::optional<std::string> ModuleCatalog::example(const std::string& category,
                                                  const std::string& field) const {
    return ask(module_.find<decltype(DTINV_GETFIELDEXAMPLE)>("DtInv_GetFieldExample"), category.c_str(),
               field.c_str());
}

std::optional<std::string> ModuleCatalog::currentValue(const std::string& category,
                                                       const std::string& field) const {
    return ask(module_.find<decltype(DTGETCOMBOFIELDVALUE)>("DTGETCOMBOFIELDVALUE"), category.c_str(),
               field.c_str());
}

}  // namespace tamrel::tafilter
