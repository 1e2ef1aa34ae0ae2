#pragma once
// The products of the product scene, which gift cards also give. A product's position is its
// id in the store ("Product" + position), so new products go at the end.
#include <vector>

#include "shell/product_info.h"

namespace scenes {

// Without displays; the product scene adds them.
std::vector<ProductInfo> productCatalogue();

}  // namespace scenes
