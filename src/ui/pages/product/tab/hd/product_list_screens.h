#pragma once
// Fills the goods list controller's screens (ProductListLogic::Screens::views) with the real ones.
void installProductListScreens();
