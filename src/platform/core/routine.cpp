#include "platform/core/routine.h"

#include <algorithm>
#include <fstream>

namespace hy {

namespace {
RoutineTask& TaskOf(Routine::Handle h) {
  return *h.promise().task;
}

void ReadWholeFile(LoadRequest::State& s) {
  std::error_code ec;
  auto size = std::filesystem::file_size(s.path, ec);
  if (ec || !std::filesystem::is_regular_file(s.path, ec)) {
    s.error = "cannot read " + s.path.string();
    return;
  }
  if (s.maxBytes && size > s.maxBytes) {
    s.error = s.path.string() + " is larger than " + std::to_string(s.maxBytes) + " bytes";
    return;
  }
  std::ifstream in(s.path, std::ios::binary);
  s.bytes.resize(static_cast<size_t>(size));
  if (size &&
      !in.read(reinterpret_cast<char*>(s.bytes.data()), static_cast<std::streamsize>(size))) {
    s.bytes.clear();
    s.error = "cannot read " + s.path.string();
  }
}
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    p.task->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle outer) noexcept {
  RoutineTask* task = outer.promise().task;
  handle_.promise().task = task;
  handle_.promise().continuation = outer;
  task->leaf = handle_;
  return handle_;
}

void Routine::await_resume() {
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

namespace {
// Records on the routine's task what its innermost coroutine now waits for; null when the
// routine was stopped from inside, so it never resumes.
RoutineTask* BeginWait(Routine::Handle h, WaitKind kind) {
  RoutineTask& t = TaskOf(h);
  t.leaf = h;
  if (t.state == RoutineState::Stopped) return nullptr;
  t.state = RoutineState::Waiting;
  t.wait = kind;
  return &t;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  if (RoutineTask* t = BeginWait(h, WaitKind::Seconds)) {
    t->resumeAt = t->runner->now() + static_cast<double>(seconds);
    // A wait of 0 (or less) that began before this frame's resume step is already due; the
    // frame number keeps it for a later frame, as every wait routine promises.
    t->waitFrame = t->runner->frame();
    t->runner->NoteSecondsWait(t->resumeAt);
  }
}

void NextFrame::await_suspend(Routine::Handle h) const {
  if (RoutineTask* t = BeginWait(h, WaitKind::NextFrame)) {
    t->waitFrame = t->runner->frame();
    t->runner->NoteFrameWait();
  }
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  if (RoutineTask* t = BeginWait(h, WaitKind::EndOfFrame)) t->runner->NoteEndOfFrameWait();
}

// A condition already true, or a file read in this frame's resume step, still waits for a later
// frame: every wait gives up the frame it began in.
void WaitUntil::await_suspend(Routine::Handle h) const {
  if (RoutineTask* t = BeginWait(h, WaitKind::Until)) {
    t->until = predicate;
    t->waitFrame = t->runner->frame();
    t->runner->NoteFrameWait();
  }
}

void WaitForLoad::await_suspend(Routine::Handle h) const {
  if (RoutineTask* t = BeginWait(h, WaitKind::Load)) {
    t->load = request;
    t->waitFrame = t->runner->frame();
    t->runner->NoteFrameWait();
  }
}

RoutineRunner::RoutineRunner(const double* gameTime, const uint64_t* frameCount)
    : gameTime_(gameTime), frameCount_(frameCount), loader_(ReadWholeFile) {}

RoutineRunner::~RoutineRunner() {
  StopAll();
}

RoutineHandle RoutineRunner::Start(const void* owner, Routine routine) {
  if (!routine.valid()) return {};
  auto task = std::make_unique<RoutineTask>();
  task->id = nextId_++;
  task->owner = owner;
  task->runner = this;
  task->root = routine.release();
  task->root.promise().task = task.get();
  task->leaf = task->root;
  RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  RoutineHandle handle{ref.id};
  Resume(ref);
  Collect();
  return handle;
}

void RoutineRunner::Resume(RoutineTask& task) {
  task.state = RoutineState::Running;
  task.wait = WaitKind::None;
  task.until = nullptr;
  ++resumeDepth_;
  task.leaf.resume();
  --resumeDepth_;
  if (task.root.done()) {
    // A stop requested from inside the routine keeps its Stopped state.
    MarkGone(task,
             task.state == RoutineState::Stopped ? RoutineState::Stopped : RoutineState::Finished);
    if (auto error = task.root.promise().error) {
      task.root.promise().error = nullptr;
      std::rethrow_exception(error);
    }
  }
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
  for (auto& t : tasks_)
    if (t->id == handle.id) MarkGone(*t, RoutineState::Stopped);
  Collect();
}

void RoutineRunner::StopAllOf(const void* owner) {
  for (auto& t : tasks_)
    if (t->owner == owner) MarkGone(*t, RoutineState::Stopped);
  Collect();
}

void RoutineRunner::StopAll() {
  for (auto& t : tasks_)
    MarkGone(*t, RoutineState::Stopped);
  Collect();
}

// Frees finished and stopped routines, but never one that is running right now: a routine
// that deactivates its own object stops itself, and its frame must outlive that call.
void RoutineRunner::Collect() {
  if (resumeDepth_ > 0 || !gone_) return;
  gone_ = false;
  auto gone = [](const std::unique_ptr<RoutineTask>& t) {
    return t->state == RoutineState::Finished || t->state == RoutineState::Stopped;
  };
  for (auto& t : tasks_)
    if (gone(t) && t->root) {
      t->root.destroy();
      t->root = {};
    }
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), gone), tasks_.end());
}

RoutineState RoutineRunner::StateOf(const RoutineHandle& handle) const {
  for (auto& t : tasks_)
    if (t->id == handle.id) return t->state;
  return RoutineState::Finished;
}

size_t RoutineRunner::activeCount() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) {
    return t->state == RoutineState::Running || t->state == RoutineState::Waiting;
  }));
}

LoadRequest RoutineRunner::RequestLoad(const std::filesystem::path& path, size_t maxBytes) {
  LoadRequest r{std::make_shared<LoadRequest::State>()};
  r.state->path = path;
  r.state->maxBytes = maxBytes;
  pendingLoads_.push_back(r.state);
  return r;
}

void RoutineRunner::ResumeDueWaits() {
  for (auto& load : pendingLoads_) {
    loader_(*load);
    load->done = true;
  }
  pendingLoads_.clear();

  if (!frameWaits_ && now() < earliestSeconds_) {
    Collect();
    return;
  }
  // Worked out again from the routines still waiting after this step; the ones resumed here
  // note their next waits themselves.
  frameWaits_ = false;
  earliestSeconds_ = std::numeric_limits<double>::infinity();
  try {
    ScanFrameWaits();
  } catch (...) {
    // A routine's error leaves the ones after it unseen: look at them all next time.
    frameWaits_ = true;
    throw;
  }
  Collect();
}

void RoutineRunner::ScanFrameWaits() {
  size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.state != RoutineState::Waiting) continue;
    bool ready = false;
    switch (t.wait) {
      case WaitKind::NextFrame:
        ready = frame() > t.waitFrame;
        break;
      case WaitKind::Seconds:
        ready = frame() > t.waitFrame && now() >= t.resumeAt;
        break;
      case WaitKind::Until:
        ready = frame() > t.waitFrame && (!t.until || t.until());
        break;
      case WaitKind::Load:
        ready = frame() > t.waitFrame && t.load.done();
        break;
      default:
        break;
    }
    // A wait predicate may have stopped this very routine.
    if (ready && t.state == RoutineState::Waiting) {
      Resume(t);
    } else if (t.state == RoutineState::Waiting) {
      if (t.wait == WaitKind::Seconds)
        NoteSecondsWait(t.resumeAt);
      else if (t.wait != WaitKind::EndOfFrame)
        NoteFrameWait();
    }
  }
}

void RoutineRunner::ResumeEndOfFrameWaits() {
  if (!endOfFrameWaits_) {
    Collect();
    return;
  }
  endOfFrameWaits_ = false;
  size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.state != RoutineState::Waiting || t.wait != WaitKind::EndOfFrame) continue;
    try {
      Resume(t);
    } catch (...) {
      endOfFrameWaits_ = true;
      throw;
    }
  }
  Collect();
}

}  // namespace hy
