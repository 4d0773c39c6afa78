#include "ui/WindowLevelMap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qb {

namespace {

// A touch that moved the grid this far (canvas units) was a drag, not a tap.
constexpr float DRAG_SLOP = 30.0f;

void Show(Node* n, bool shown) {
  if (n && n->ActiveSelf() != shown) n->SetActive(shown);
}

}  // namespace

bool WindowLevelMap::IsShown() const { return _window && _window->ActiveInHierarchy(); }

void WindowLevelMap::OpenWindow(const WindowArgs&) {
  _records = LevelRecords::Load(*GetServices().prefs, [this](const std::string& line) { Log(line); });
  _states = LevelRecords::States(_records, static_cast<int>(_cells.size()));
  _pictureAsked.assign(_cells.size(), false);
  _dragFinger = -1;
  _dragMoved = 0.0f;
  // The selection starts on the first open level, which the map also scrolls to.
  const auto open = std::find(_states.begin(), _states.end(), MapState::Open);
  _selection = open == _states.end() ? 0 : static_cast<int>(open - _states.begin());
  _scroll = 0.0f;
  if (_window) _window->SetActive(true);
  Refresh();
  ScrollTo(_selection);
  Layout();
}

void WindowLevelMap::CloseWindow() {
  if (_window) _window->SetActive(false);
  _dragFinger = -1;
}

void WindowLevelMap::Refresh() {
  for (std::size_t i = 0; i < _cells.size(); ++i) {
    Cell& c = _cells[i];
    const MapState s = i < _states.size() ? _states[i] : MapState::Locked;
    const LevelRecord r = i < _records.size() ? _records[i] : LevelRecord{};
    if (c.face) c.face->color = s == MapState::Solved ? _solvedColor : s == MapState::Open ? _openColor : _lockedColor;
    if (c.number) c.number->color = s == MapState::Locked ? _lockedNumberColor : _numberColor;
    const bool drawn = c.picture && !c.picture->sprite.empty();
    if (c.picture) Show(&c.picture->GetNode(), s == MapState::Solved && drawn);
    Show(c.check, s == MapState::Solved && !drawn);
    Show(c.play, s == MapState::Open);
    Show(c.lock, s == MapState::Locked);
    Show(c.doubled, s == MapState::Solved && r.doubled);
    Show(c.hint, s == MapState::Solved && r.hint);
    Show(c.ring, static_cast<int>(i) == _selection);
  }
}

int WindowLevelMap::Columns() const {
  if (!_viewport) return 1;
  const float width = _viewport->LayoutRect().width;
  return std::max(1, static_cast<int>(std::floor((width + _cellGap) / (_cellSize + _cellGap))));
}

// Each cell in its row and column, moved by the scroll; a cell not wholly inside the
// viewport is hidden, as the grid has nothing to clip it with.
void WindowLevelMap::Layout() {
  if (!_viewport) return;
  const Rect area = _viewport->LayoutRect();
  const int columns = Columns();
  const float step = _cellSize + _cellGap;
  const int rows = (static_cast<int>(_cells.size()) + columns - 1) / columns;
  const float gridHeight = rows * step - _cellGap;
  _scroll = std::clamp(_scroll, 0.0f, std::max(0.0f, gridHeight - area.height));
  const float left = (area.width - (columns * step - _cellGap)) * 0.5f;
  for (std::size_t i = 0; i < _cells.size(); ++i) {
    Button* b = _cells[i].button;
    if (!b) continue;
    const int row = static_cast<int>(i) / columns, col = static_cast<int>(i) % columns;
    const float top = row * step - _scroll;
    auto* rect = b->GetNode().GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {left + col * step + _cellSize * 0.5f, -top - _cellSize * 0.5f};
    rect->sizeDelta = {_cellSize, _cellSize};
    const float slack = 0.5f;
    Show(&b->GetNode(), top >= -slack && top + _cellSize <= area.height + slack);
  }
}

void WindowLevelMap::ScrollBy(float canvasUnits) {
  _scroll += canvasUnits;
  Layout();
}

// A row cut by the grid's edge is hidden, so a scroll that ends settles on a whole row.
void WindowLevelMap::SnapToRow() {
  const float step = _cellSize + _cellGap;
  _scroll = std::round(_scroll / step) * step;
  Layout();
}

// Scrolls the least that brings the cell wholly into view, by whole rows.
void WindowLevelMap::ScrollTo(int index) {
  if (!_viewport || index < 0) return;
  const float step = _cellSize + _cellGap;
  const int row = index / Columns();
  const float top = static_cast<float>(row) * step;
  const float height = _viewport->LayoutRect().height;
  if (top < _scroll) _scroll = top;
  // Down to a whole row at the top, so no cut row is hidden above the cell.
  if (top + _cellSize > _scroll + height) _scroll = std::ceil((top + _cellSize - height) / step) * step;
  Layout();
}

void WindowLevelMap::Select(int index) {
  if (_cells.empty()) return;
  _selection = std::clamp(index, 0, static_cast<int>(_cells.size()) - 1);
  for (std::size_t i = 0; i < _cells.size(); ++i) Show(_cells[i].ring, static_cast<int>(i) == _selection);
  ScrollTo(_selection);
}

void WindowLevelMap::MoveSelection(int across, int down) { Select(_selection + across + down * Columns()); }

void WindowLevelMap::PlaySelected() {
  _dragMoved = 0.0f;
  CellClicked(_selection);
}

void WindowLevelMap::CellClicked(int index) {
  if (_dragMoved > DRAG_SLOP || index < 0 || static_cast<std::size_t>(index) >= _states.size()) return;
  if (_states[static_cast<std::size_t>(index)] == MapState::Locked) return;
  _selection = index;
  if (_playLevel) _playLevel(index);
}

void WindowLevelMap::Update() {
  if (!IsShown()) return;
  Input& input = GetInput();
  if (_viewport) {
    const Rect screen = _viewport->ScreenRect();
    const Rect canvas = _viewport->CanvasRect();
    const float perPixel = screen.height > 0.0f ? canvas.height / screen.height : 1.0f;
    for (const Touch& t : input.Touches()) {
      if (t.phase == TouchPhase::Began && _dragFinger < 0 && screen.Contains(t.position)) {
        _dragFinger = t.fingerId;
        _dragMoved = 0.0f;
      } else if (t.fingerId == _dragFinger && t.phase == TouchPhase::Moved) {
        // y is up: a finger moving up pulls the grid up, towards the later levels.
        ScrollBy(t.deltaPosition.y * perPixel);
        _dragMoved += std::abs(t.deltaPosition.y * perPixel);
      } else if (t.fingerId == _dragFinger && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
        _dragFinger = -1;
        SnapToRow();
      }
    }
    if (input.WheelDelta() != 0.0f) {
      ScrollBy(-input.WheelDelta() * _wheelStep);
      SnapToRow();
    }
  }
  // A picture a frame: a late model may have come in since the map opened.
  if (_picture)
    for (std::size_t i = 0; i < _cells.size(); ++i) {
      Cell& c = _cells[i];
      if (_pictureAsked[i] || i >= _states.size() || _states[i] != MapState::Solved || !c.picture || !c.picture->sprite.empty())
        continue;
      std::shared_ptr<const SpritePixels> pixels = _picture(static_cast<int>(i));
      if (!pixels) continue;
      _pictureAsked[i] = true;
      c.picture->pixels = std::move(pixels);
      c.picture->sprite = "level-picture-" + std::to_string(i + 1);
      Refresh();
      break;
    }
  Layout();
}

}  // namespace qb
