#pragma once

#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hy {

class RoutineRunner;
struct RoutineTask;

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Until, Load };

// The result of a file-load request; a routine waits for it with co_await.
struct LoadRequest {
  struct State {
    std::filesystem::path path;
    size_t maxBytes = 0;
    bool done = false;
    std::string error;
    std::vector<unsigned char> bytes;
  };
  std::shared_ptr<State> state;
  bool done() const { return state && state->done; }
};

// A wait routine: a coroutine that suspends on the awaitables below. Calling a routine
// function creates it suspended; StartCoroutine (or co_await from another routine) runs it.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;  // the routine that awaits this one
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a nested step; the outer routine resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle outer) noexcept;
  void await_resume();

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Common base of the awaitables: records the wait on the running task.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

// Game seconds: stands still while the time scale is 0. Resumes on a later frame than the one it
// began in, even when it waits 0 seconds.
struct WaitForSeconds : WaitBase {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Routine::Handle h) const;
};

struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};

struct WaitForEndOfFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};

// A condition, tested at each frame's resume step from the next frame on: one already true
// still gives up the frame, as every wait does.
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  void await_suspend(Routine::Handle h) const;
};

struct WaitForLoad : WaitBase {
  explicit WaitForLoad(LoadRequest r) : request(std::move(r)) {}
  LoadRequest request;
  void await_suspend(Routine::Handle h) const;
};

enum class RoutineState { Running, Waiting, Finished, Stopped };

// A started routine: the chain of nested coroutines and what its innermost one waits for.
struct RoutineTask {
  uint64_t id = 0;
  const void* owner = nullptr;  // the component that started it
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine
  RoutineState state = RoutineState::Running;
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;     // game time, for Seconds
  uint64_t waitFrame = 0;  // frame in which the wait began, for NextFrame and Seconds
  std::function<bool()> until;
  LoadRequest load;
  RoutineRunner* runner = nullptr;
};

// A handle to a started routine, for StopCoroutine.
struct RoutineHandle {
  uint64_t id = 0;
  bool valid() const { return id != 0; }
};

// Loads a file for a LoadRequest; headless mode reads it from disk on the next frame.
using FileLoader = std::function<void(LoadRequest::State&)>;

// Owns and resumes every routine of a scene.
class RoutineRunner {
 public:
  RoutineRunner(const double* gameTime, const uint64_t* frameCount);
  ~RoutineRunner();

  RoutineHandle Start(const void* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAllOf(const void* owner);
  void StopAll();
  RoutineState StateOf(const RoutineHandle& handle) const;  // Finished once it is gone

  // Frame step 4: next-frame, seconds, until and load waits. Frame step 7: end-of-frame waits.
  // Each looks at the routines only when one may be due, or one is to be freed.
  void ResumeFrameWaits() {
    if (!pendingLoads_.empty() || frameWaits_ || now() >= earliestSeconds_ || gone_)
      ResumeDueWaits();
  }
  void ResumeEndOfFrame() {
    if (endOfFrameWaits_ || gone_) ResumeEndOfFrameWaits();
  }

  size_t activeCount() const;
  void SetFileLoader(FileLoader loader) { loader_ = std::move(loader); }
  LoadRequest RequestLoad(const std::filesystem::path& path, size_t maxBytes);

  double now() const { return *gameTime_; }
  uint64_t frame() const { return *frameCount_; }

  // What the waits begun so far ask of the resume steps (see the awaitables): a wait for game
  // seconds, one that must be looked at every frame, one for the end of the frame.
  void NoteSecondsWait(double at) { earliestSeconds_ = std::min(earliestSeconds_, at); }
  void NoteFrameWait() { frameWaits_ = true; }
  void NoteEndOfFrameWait() { endOfFrameWaits_ = true; }

 private:
  void Resume(RoutineTask& task);
  void ResumeDueWaits();
  void ResumeEndOfFrameWaits();
  void ScanFrameWaits();
  void Collect();
  void MarkGone(RoutineTask& task, RoutineState state) {
    task.state = state;
    gone_ = true;
  }

  const double* gameTime_;
  const uint64_t* frameCount_;
  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<std::shared_ptr<LoadRequest::State>> pendingLoads_;
  FileLoader loader_;
  int resumeDepth_ = 0;
  // A resume step looks at the routines only when one may be due: a wait for the next frame, a
  // condition or a load; a wait for game seconds that ends no later than `earliestSeconds_`; an
  // end-of-frame wait. Each is noted when the wait begins and worked out again by the step that
  // looks; stopping a routine leaves them as they are (the step then merely looks for nothing).
  double earliestSeconds_ = std::numeric_limits<double>::infinity();
  bool frameWaits_ = false;
  bool endOfFrameWaits_ = false;
  bool gone_ = false;  // a routine finished or was stopped since the last collection
};

}  // namespace hy
