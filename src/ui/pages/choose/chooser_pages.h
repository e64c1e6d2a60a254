#pragma once
// Puts the choosers' pages into the route table: "/supplier_list", "/mobile_choose_member",
// "/mobile_choose_role" and "/hd_choose_operator".
void registerChooserPages();
