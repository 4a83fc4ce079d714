#pragma once

#include "social/kvPostLayer.h"

// The first postcard popup after a clear: the share, then the share reward claimed from the server.
class kvPostFirstLayer : public kvPostLayer {
public:
    kvPostFirstLayer() : kvPostLayer("IMG_POSTING_CARD_PPF") {}

protected:
    void afterShare() override;
};
