#pragma once

#include "eng/node/MenuItem.h"

namespace eng {

// A menu item shown by up to three images (children): normal, selected and disabled. The selected or
// disabled image replaces the normal one in that state when there is one. The item takes the normal
// image's size; opacity and colour reach all three.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);

    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }
    // The image showing now (null when the item has none for its state).
    Node* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    MenuItemSprite() = default;
    void initWithImages(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();

    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

} // namespace eng
