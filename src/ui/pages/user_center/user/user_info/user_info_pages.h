#pragma once
// The user centre's routes (the account page and the steps of its dialogs) and the frame's
// shift hand-over dialog.
void registerUserInfoPages();
