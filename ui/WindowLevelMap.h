// The level map: every level of the list in order as a grid of cells that scrolls (by
// drag and wheel, and with the keyboard's selection). A solved level shows a picture of its
// restored object and its best win (doubled, a hint used); the first level and each one
// after a solved level are open; the rest are locked. A tap on an open or solved cell,
// or Enter on the selected one, hands the level to `_playLevel`.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/LevelRecords.h"
#include "platform/math/Vec4.h"
#include "ui/UiWindow.h"

namespace qb {

class Node;
class Button;
class Image;
struct SpritePixels;
class Text;
class RectTransform;

class WindowLevelMap : public UiWindow {
 public:
  // One level's cell, in list order.
  struct Cell {
    Button* button = nullptr;
    Image* face = nullptr;
    Text* number = nullptr;
    Node* ring = nullptr;      // shown on the keyboard's selection
    Image* picture = nullptr;  // the restored object, once solved and drawn
    Node* check = nullptr;     // a solved level whose picture is not drawn (yet)
    Node* play = nullptr;      // open
    Node* lock = nullptr;      // locked
    Node* doubled = nullptr;   // best win doubled
    Node* hint = nullptr;      // best win used a hint
  };

  // Authored.
  Node* _window = nullptr;             // the visible panel
  RectTransform* _viewport = nullptr;  // the grid's area on the card; the cells are its children
  Button* _closeButton = nullptr;
  std::vector<Cell> _cells;
  float _cellSize = 180.0f;
  float _cellGap = 24.0f;
  float _wheelStep = 120.0f;
  Color _solvedColor, _openColor, _lockedColor, _numberColor, _lockedNumberColor;
  // Plays the level at this list index.
  std::function<void(int)> _playLevel;
  // The picture of a level's restored object, or null while it cannot be drawn yet (its
  // model not in). Slow-ish for each level's first: asked for one new level a frame.
  std::function<std::shared_ptr<const SpritePixels>(int)> _picture;

  void OpenWindow(const WindowArgs& objargs) override;
  void CloseWindow() override;
  void Update() override;

  bool IsShown() const;
  int Selection() const { return _selection; }
  float Scroll() const { return _scroll; }
  const std::vector<MapState>& States() const { return _states; }
  // Taps of a cell go here (the cell's button): plays it unless it is locked, or the
  // touch was a drag of the grid.
  void CellClicked(int index);
  // Keyboard play: the selection moves by cells across and rows down; Enter plays it.
  void MoveSelection(int across, int down);
  void PlaySelected();
  // Scrolls the least that brings the level's cell wholly into view.
  void ScrollToLevel(int index) { ScrollTo(index); }

 private:
  void Refresh();
  void Layout();
  int Columns() const;
  void ScrollBy(float canvasUnits);
  void ScrollTo(int index);
  void SnapToRow();
  void Select(int index);

  std::vector<LevelRecord> _records;
  std::vector<MapState> _states;
  std::vector<bool> _pictureAsked;
  int _selection = 0;
  float _scroll = 0.0f;
  int _dragFinger = -1;
  float _dragMoved = 0.0f;
};

}  // namespace qb
