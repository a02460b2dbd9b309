#pragma once
// What every rate button of the game does first: the click and the
// connection check, and the one-time reward. Each screen then thanks the
// player in its own way and opens the store page.
namespace rating {

inline constexpr int kCoins = 5;

// The click; without a connection the error box, and false.
bool clickAndCheckConnection();
// Marks the game rated and pays its coins, the first time only: true when
// this call paid (stored at once, so no restart can pay again).
bool markRatedAndPay();

} // namespace rating
