#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {
class MenuItem;
class Node;
class Sprite;
} // namespace eng

// The named members a screen layer keeps from its layout, found by name in any case. Texts go to
// whichever label kind the layout gave the member.
class kvLayoutMembers {
public:
    // Keeps the node when its name is one of the layer's; false (nothing kept) otherwise.
    bool bind(const char* name, eng::Node* node);
    void declare(const std::string& name) { known_[upper(name)] = nullptr; }
    bool isKnown(const char* name) const;

    eng::Node* node(const std::string& name) const;
    eng::Sprite* sprite(const std::string& name) const;
    eng::MenuItem* button(const std::string& name) const;
    void replace(const std::string& name, eng::Node* node) { known_[upper(name)] = node; }

    void setText(const std::string& name, const std::string& text);
    // A stroked label member shows the text, asked for only when there is such a member (the label
    // is replaced by a new one, which the member then names).
    void setStrokeText(const std::string& name, const std::function<std::string()>& text);
    std::string textOf(const std::string& name) const;
    void show(const std::string& name, bool visible);
    bool isShown(const std::string& name) const;
    void setEnabled(const std::string& name, bool enabled);

    // The picture member shows the image file (the empty frame when it cannot be shown or is no
    // plain relative name), at the given opacity.
    void showIcon(const std::string& name, const std::string& file, unsigned char opacity = 255);
    // The attribute mark: hidden for attribute 0, else the attribute's small frame.
    void showAttribute(const std::string& name, int attribute);

private:
    static std::string upper(const std::string& name);
    std::map<std::string, eng::Node*> known_;
};
