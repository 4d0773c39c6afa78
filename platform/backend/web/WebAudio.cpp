#include "platform/backend/web/WebAudio.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/audio/AudioMixer.h"

namespace qb {

namespace {

// Frames per pull: about 43 ms at 48 kHz. A smaller block would cut latency but
// crackles whenever a frame of the game runs long on a slow phone.
constexpr int BLOCK_FRAMES = 2048;

}  // namespace

}  // namespace qb

// The script processor calls back into the game through this export.
extern "C" EMSCRIPTEN_KEEPALIVE float* qb_web_audio_fill(qb::WebAudio* audio, int frames) {
  audio->Fill(frames);
  return audio->Buffer();
}

namespace qb {

namespace {

// Returns the context's sample rate, or 0 when the page has no Web Audio.
EM_JS(int, qb_web_audio_open, (void* audio, int block), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var ctx;
  try {
    ctx = new Context();
  } catch (e) {
    console.log("audio: cannot create an AudioContext: " + e);
    return 0;
  }
  var node = ctx.createScriptProcessor(block, 0, 2);
  node.onaudioprocess = function(event) {
    var out = event.outputBuffer;
    var left = out.getChannelData(0);
    var right = out.getChannelData(1);
    var frames = out.length;
    var ptr = _qb_web_audio_fill(audio, frames) >> 2;
    // HEAPF32 is looked up each time: a memory growth replaces it.
    var heap = HEAPF32;
    for (var i = 0; i < frames; ++i) {
      left[i] = heap[ptr + 2 * i];
      right[i] = heap[ptr + 2 * i + 1];
    }
  };
  node.connect(ctx.destination);
  var resume = function() {
    if (ctx.state !== "running" && !Module.qbAudioHidden) ctx.resume().catch(function() {});
  };
  // Real phones let audio start only inside the handler of a finished touch or click.
  ["touchend", "pointerup", "mouseup", "click", "keydown"].forEach(function(name) {
    window.addEventListener(name, resume, true);
  });
  Module.qbAudio = {ctx: ctx, node: node, resume: resume};
  Module.qbAudioHidden = false;
  resume();
  return ctx.sampleRate | 0;
});

EM_JS(void, qb_web_audio_close, (), {
  var a = Module.qbAudio;
  if (!a) return;
  a.node.onaudioprocess = null;
  a.node.disconnect();
  a.ctx.close().catch(function() {});
  Module.qbAudio = null;
});

EM_JS(int, qb_web_audio_running, (), {
  return Module.qbAudio && Module.qbAudio.ctx.state === "running" ? 1 : 0;
});

EM_JS(void, qb_web_audio_hidden, (int hidden), {
  var a = Module.qbAudio;
  Module.qbAudioHidden = !!hidden;
  if (!a) return;
  if (hidden)
    a.ctx.suspend().catch(function() {});
  else
    a.resume();
});

}  // namespace

WebAudio::~WebAudio() { Close(); }

bool WebAudio::Open(AudioMixer& mixer, std::string& why) {
  Close();
  _buffer.assign(static_cast<std::size_t>(BLOCK_FRAMES) * 2, 0.0f);
  _mixer = &mixer;
  _sampleRate = qb_web_audio_open(this, BLOCK_FRAMES);
  if (_sampleRate <= 0) {
    _mixer = nullptr;
    _sampleRate = 0;
    why = "this browser offers no Web Audio";
    return false;
  }
  _open = true;
  return true;
}

void WebAudio::Close() {
  if (_open) qb_web_audio_close();
  _open = false;
  _mixer = nullptr;
}

bool WebAudio::Running() const { return _open && qb_web_audio_running() != 0; }

void WebAudio::Tick(double seconds) {
  if (_mixer && !Running()) _mixer->Advance(seconds);
}

void WebAudio::PageHidden() {
  if (_open) qb_web_audio_hidden(1);
}

void WebAudio::PageShown() {
  if (_open) qb_web_audio_hidden(0);
}

void WebAudio::Fill(int frames) {
  frames = std::clamp(frames, 0, static_cast<int>(_buffer.size() / 2));
  if (!_mixer) {
    std::fill(_buffer.begin(), _buffer.end(), 0.0f);
    return;
  }
  _mixer->Mix(_buffer.data(), frames, _sampleRate);
}

}  // namespace qb
