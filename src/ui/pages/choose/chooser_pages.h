#pragma once
// Puts the choosers' pages into the route table: the unit chooser, "/supplier_list",
// "/mobile_choose_member", "/mobile_choose_role", "/hd_choose_operator" and "/hd_choose_product".
void registerChooserPages();
