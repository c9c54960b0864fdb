/*
 * Small helpers that make scene objects and set up their components, so that scene code states
 * only what differs. Child creates the object, UiNode and UiFill add a rectangle to it, and the
 * others dress a node the caller already made. Each returns a reference to what it made, for
 * further settings.
 */
#include "scenes/scene_kit.h"

#include "platform/ui/localized_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"

namespace upshot::kit {

SceneObject& Child(SceneObject& parent, std::string name) {
  return parent.GetScene().CreateObject(std::move(name), &parent);
}

SpriteRenderer& Draw(SceneObject& object, std::string_view sprite, Vec2 size, int order) {
  auto& r = object.AddComponent<SpriteRenderer>();
  r.sprite = Sprite::Named(sprite);
  r.size = size;
  r.sortingOrder = order;
  return r;
}

SceneObject& UiNode(SceneObject& parent, std::string name, const Place& place) {
  SceneObject& node = Child(parent, std::move(name));
  auto& rect = node.AddComponent<RectTransform>();
  // With both anchors on one point the node does not stretch with its parent, so sizeDelta is its
  // actual size; UiFill is the stretching counterpart.
  rect.anchorMin = rect.anchorMax = place.anchor;
  rect.anchoredPosition = place.position;
  rect.sizeDelta = place.size;
  rect.pivot = place.pivot;
  return node;
}

SceneObject& UiFill(SceneObject& parent, std::string name) {
  SceneObject& node = Child(parent, std::move(name));
  node.AddComponent<RectTransform>().Fill();
  return node;
}

UiImage& Picture(SceneObject& node, std::string_view sprite, Color color, bool raycast) {
  auto& image = node.AddComponent<UiImage>();
  image.sprite = Sprite::Named(sprite);
  image.color = color;
  image.raycastTarget = raycast;
  return image;
}

UiLabel& Text(SceneObject& node, std::string text, float fontSize, Color color) {
  auto& label = node.AddComponent<UiLabel>();
  label.SetText(std::move(text));
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

UiLabel& LocalizedText(SceneObject& node, std::string key, float fontSize, Color color) {
  UiLabel& label = Text(node, "", fontSize, color);
  // The label starts empty and this component holds the key. The upshot:: is needed because the
  // function's own name hides the class.
  node.AddComponent<upshot::LocalizedText>().key = std::move(key);
  return label;
}

UiButton& Button(SceneObject& node, std::string_view sprite, std::string_view pressedSprite) {
  // The button's own picture has to be a raycast target, or taps would pass it by.
  Picture(node, sprite, Color::White(), /*raycast=*/true);
  auto& button = node.AddComponent<UiButton>();
  if (!pressedSprite.empty()) button.pressedSprite = Sprite::Named(pressedSprite);
  return button;
}

UiSlider& Gauge(SceneObject& node, std::string_view track, std::string_view fill, Color fillColor,
                bool vertical) {
  Picture(node, track);
  // The fill is a child of the track's node, so it is drawn over the track.
  SceneObject& fillNode = UiFill(node, "Fill");
  UiImage& fillImage = Picture(fillNode, fill, fillColor);
  fillImage.fillMethod = vertical ? UiImage::FillMethod::Vertical : UiImage::FillMethod::Horizontal;
  auto& slider = node.AddComponent<UiSlider>();
  slider.fill = &fillImage;
  return slider;
}

}  // namespace upshot::kit
