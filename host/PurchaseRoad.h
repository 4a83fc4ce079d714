#pragma once

// Voz purchases against the stand-in game and purchase server while it runs (after the server
// road's login): the product list as the title asks it, one purchase through the purchase manager
// with its own result target (age check, order, submit, the Java side's receipt, the purchase
// server's answer, the Voz before and after, the success popup 0.1 s later), the same receipt
// reported again, and a receipt the purchase server refuses for good, set aside in its own file and
// not sent again by the next login. No receipt or bill text enters the trace.
class PurchaseRoad {
public:
    // False (after logging why) when a step did not end as the game expects.
    bool play();

private:
    bool productList();
    bool purchase();
    bool sameReceiptAgain();
    bool refusedSetAside();
};
