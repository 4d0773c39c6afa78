#include "platform/backend/web/WebAudio.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/audio/AudioMixer.h"

namespace qb {

namespace {

// Frames per posted block: about 5 ms at 48 kHz. The worklet plays 128 at a time.
constexpr int BLOCK_FRAMES = 256;
// How far ahead of the output the worklet keeps its queue: longer than the longest task
// of the game on a slow phone (a level being built), short enough that a strike's sound
// still lands with the strike. A page whose thread stalls for longer (a software GPU)
// gets a longer queue after the first shortfall, up to the most.
constexpr double LEAD_SECONDS = 0.15;
constexpr double MAX_LEAD_SECONDS = 1.0;

// Returns the context's sample rate, or 0 when the page has no Web Audio with
// AudioWorklet. The worklet's module is loaded from a blob, so the page serves no file
// for it. The worklet asks for frames whenever its queue falls below the lead, and the
// page answers each request at once from its message handler: a slow animation frame
// (a busy GPU) does not starve it, only a task longer than the lead can.
EM_JS(int, qb_web_audio_open, (void* audio, double leadSeconds, double maxLeadSeconds, int block), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var ctx;
  try {
    ctx = new Context({latencyHint: "interactive"});
  } catch (e) {
    console.log("audio: cannot create an AudioContext: " + e);
    return 0;
  }
  if (!ctx.audioWorklet || typeof AudioWorkletNode === "undefined") {
    ctx.close().catch(function() {});
    console.log("audio: this browser has no AudioWorklet");
    return 0;
  }
  // The worklet: a queue of posted blocks, played 128 frames at a time. A frame it has
  // no block for is silence, and counts towards the gap it reports; before the first
  // block nothing counts.
  var source = [
    "class QuorbleMixer extends AudioWorkletProcessor {",
    "  constructor(options) {",
    "    super();",
    "    var o = options.processorOptions;",
    "    this.lead = o.lead; this.minLead = o.lead; this.maxLead = o.maxLead; this.block = o.block; this.calm = 0;",
    "    this.queue = []; this.queued = 0; this.asked = 0; this.offset = 0; this.started = false;",
    "    this.gap = 0; this.maxGap = 0; this.silent = 0; this.quanta = 0; this.startFrame = -1; this.silentTotal = 0;",
    "    this.port.onmessage = (e) => {",
    "      var d = e.data;",
    "      if (d.block) { this.queue.push(d.block); var f = d.block.length >> 1; this.queued += f; this.asked = Math.max(0, this.asked - f); if (!this.started) this.startFrame = currentFrame; this.started = true; }",
    "      else if (d.resetGap) { this.maxGap = 0; this.silent = 0; }",
    "    };",
    "    this.ask();",
    "  }",
    "  ask() {",
    "    var want = this.lead - this.queued - this.asked;",
    "    if (want < this.block) return;",
    "    want -= want % this.block;",
    "    this.asked += want;",
    "    this.port.postMessage({need: want});",
    "  }",
    "  process(inputs, outputs) {",
    "    var left = outputs[0][0], right = outputs[0][1] || outputs[0][0], n = left.length, i = 0;",
    "    while (i < n && this.queue.length) {",
    "      var b = this.queue[0], frames = b.length >> 1;",
    "      while (i < n && this.offset < frames) { left[i] = b[2 * this.offset]; right[i] = b[2 * this.offset + 1]; i++; this.offset++; }",
    "      if (this.offset >= frames) { this.queue.shift(); this.offset = 0; }",
    "    }",
    "    this.queued -= i;",
    "    if (i > 0) this.gap = 0;",
    "    var short = i < n && this.started;",
    "    for (; i < n; i++) { left[i] = 0; right[i] = 0; if (this.started) { this.gap++; this.silent++; this.silentTotal++; } }",
    // A page that cannot answer in time gets a longer queue; a calm one, after a while,
    // a shorter one again.
    "    if (short) { this.lead = Math.min(this.maxLead, Math.round(this.lead * 1.5)); this.calm = 0; }",
    "    else if (++this.calm > 4000 && this.lead > this.minLead) { this.lead = Math.max(this.minLead, Math.round(this.lead * 0.9)); this.calm = 0; }",
    "    if (this.gap > this.maxGap) this.maxGap = this.gap;",
    "    this.ask();",
    "    if (++this.quanta % 16 === 0) this.port.postMessage({maxGap: this.maxGap, silent: this.silent, lead: this.lead, startFrame: this.startFrame, silentTotal: this.silentTotal});",
    "    return true;",
    "  }",
    "}",
    "registerProcessor('quorble-mixer', QuorbleMixer);"
  ].join("\n");
  var a = {ctx: ctx, node: null, maxGap: 0, silent: 0, ready: false, posted: 0, startFrame: -1, silentTotal: 0, lead: Math.round(leadSeconds * ctx.sampleRate)};
  // Mixes `frames` more and posts them, a block at a time; each block goes to the worklet
  // as a copy of its own (HEAPF32 is looked up each time: a memory growth replaces it).
  a.post = function(frames) {
    for (var left = frames; left > 0; left -= block) {
      var ptr = _qb_web_audio_pull(audio, block) >> 2;
      var copy = HEAPF32.slice(ptr, ptr + 2 * block);
      a.node.port.postMessage({block: copy}, [copy.buffer]);
      a.posted += block;
    }
  };
  // The same queue, topped up from the page's animation frame. On a page whose thread is
  // busy from frame to frame, the browser runs the frames before the worklet's requests,
  // which then wait longer than the queue lasts. The audio clock says what has played:
  // every frame since the first block, less those the worklet filled with silence (as
  // last reported: one not reported yet makes this post a little early, never late).
  a.topUp = function() {
    if (!a.node || a.startFrame < 0 || ctx.state !== "running") return;
    var played = Math.round(ctx.currentTime * ctx.sampleRate) - a.startFrame - a.silentTotal;
    var short = a.lead - (a.posted - played);
    if (short >= block) a.post(short - short % block);
  };
  a.stats = function() {
    return {maxGapMs: 1000 * a.maxGap / ctx.sampleRate, silentMs: 1000 * a.silent / ctx.sampleRate, leadMs: 1000 * (a.lead || 0) / ctx.sampleRate,
            state: ctx.state, ready: a.ready};
  };
  a.resetGap = function() {
    a.maxGap = 0;
    a.silent = 0;
    if (a.node) a.node.port.postMessage({resetGap: true});
  };
  var url = URL.createObjectURL(new Blob([source], {type: "text/javascript"}));
  ctx.audioWorklet.addModule(url).then(function() {
    URL.revokeObjectURL(url);
    if (Module.qbAudio !== a) return;
    var node = new AudioWorkletNode(ctx, "quorble-mixer", {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2], processorOptions: {lead: Math.round(leadSeconds * ctx.sampleRate), maxLead: Math.round(maxLeadSeconds * ctx.sampleRate), block: block}
    });
    node.port.onmessage = function(e) {
      var d = e.data;
      if (d.need) {
        a.post(d.need);
      } else {
        a.maxGap = d.maxGap;
        a.silent = d.silent;
        a.lead = d.lead;
        a.startFrame = d.startFrame;
        a.silentTotal = d.silentTotal;
      }
    };
    node.connect(ctx.destination);
    a.node = node;
    a.ready = true;
  }, function(e) {
    console.log("audio: the mixer's worklet did not load (" + e + "); playing silently");
  });
  var resume = function() {
    if (ctx.state !== "running" && !Module.qbAudioHidden) ctx.resume().catch(function() {});
  };
  // Real phones let audio start only inside the handler of a finished touch or click.
  ["touchend", "pointerup", "mouseup", "click", "keydown"].forEach(function(name) {
    window.addEventListener(name, resume, true);
  });
  a.resume = resume;
  Module.qbAudio = a;
  Module.qbAudioHidden = false;
  resume();
  return ctx.sampleRate | 0;
});

// Tops the worklet's queue up to its lead; see topUp above.
EM_JS(void, qb_web_audio_top_up, (), {
  var a = Module.qbAudio;
  if (a) a.topUp();
});

// 1 once the worklet plays what the mixer makes: the context runs and its module is in.
EM_JS(int, qb_web_audio_playing, (), {
  var a = Module.qbAudio;
  return a && a.ready && a.ctx.state === "running" ? 1 : 0;
});

EM_JS(void, qb_web_audio_close, (), {
  var a = Module.qbAudio;
  if (!a) return;
  if (a.node) a.node.disconnect();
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

}  // namespace qb

// The worklet's request for frames, answered from the page's message handler.
extern "C" EMSCRIPTEN_KEEPALIVE float* qb_web_audio_pull(qb::WebAudio* audio, int frames) { return audio->Pull(frames); }

namespace qb {

WebAudio::~WebAudio() { Close(); }

Result<void> WebAudio::Open(AudioMixer& mixer) {
  Close();
  _sampleRate = qb_web_audio_open(this, LEAD_SECONDS, MAX_LEAD_SECONDS, BLOCK_FRAMES);
  if (_sampleRate <= 0) {
    _sampleRate = 0;
    return Fail("this browser offers no Web Audio with AudioWorklet");
  }
  _buffer.assign(static_cast<std::size_t>(BLOCK_FRAMES) * 2, 0.0f);
  _mixer = &mixer;
  _open = true;
  return {};
}

void WebAudio::Close() {
  if (_open) qb_web_audio_close();
  _open = false;
  _mixer = nullptr;
}

bool WebAudio::Running() const { return _open && qb_web_audio_running() != 0; }

void WebAudio::Tick(double seconds) {
  if (!_mixer) return;
  if (qb_web_audio_playing() == 0)
    _mixer->Advance(seconds);
  else
    qb_web_audio_top_up();
}

float* WebAudio::Pull(int frames) {
  frames = std::clamp(frames, 0, static_cast<int>(_buffer.size() / 2));
  if (_mixer)
    _mixer->Mix(_buffer.data(), frames, _sampleRate);
  else
    std::fill(_buffer.begin(), _buffer.end(), 0.0f);
  return _buffer.data();
}

void WebAudio::PageHidden() {
  if (_open) qb_web_audio_hidden(1);
}

void WebAudio::PageShown() {
  if (_open) qb_web_audio_hidden(0);
}

}  // namespace qb
