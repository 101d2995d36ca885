#include "FormDescription.h"

#include <algorithm>

namespace forms::detail {

void ChainTabOrder(std::vector<TWinControl*> controls) {
    std::stable_sort(controls.begin(), controls.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->GetTabOrder() < b->GetTabOrder();
    });
    LinkTabOrder(controls);
}

}  // namespace forms::detail
