#pragma once

// What a hostile page does to the built-ins, for the stand-in pages of the
// tests and benchmarks.

#include <string>

namespace telvane::test {

// A page script defining `replaceBuiltIns(attack)`: it replaces the built-ins
// that a web channel client or a message path may call (JSON, arrays,
// objects, strings, functions, events, timers, promises) with wrappers that
// call `attack(name, arguments)` first and then do what the original did, so
// the page goes on working while any code that calls them runs the attack.
// Calling it again wraps the wrappers.
inline std::string builtInReplacer() {
    return R"JS(
window.replaceBuiltIns = function (attack) {
  var call = Reflect.apply;
  var construct = Reflect.construct;
  var wrap = function (holder, name) {
    var original = holder[name];
    holder[name] = function () { attack(name, arguments); return call(original, this, arguments); };
  };
  var wrapClass = function (name) {
    var Original = window[name];
    window[name] = function () { attack(name, arguments); return construct(Original, arguments); };
  };
  var replaced = [[JSON, 'stringify'], [JSON, 'parse'], [Array.prototype, 'push'], [Array.prototype, 'shift'],
    [Array.prototype, 'splice'], [Array.prototype, 'forEach'], [Object.prototype, 'hasOwnProperty'],
    [Object, 'keys'], [Object, 'create'], [Object, 'freeze'], [Object, 'defineProperty'],
    [String.prototype, 'slice'], [String.prototype, 'startsWith'], [String.prototype, 'lastIndexOf'],
    [String.prototype, 'indexOf'], [Function.prototype, 'apply'], [Function.prototype, 'call'],
    [Function.prototype, 'bind'], [Math, 'min'], [Math, 'max'], [Math, 'floor'],
    [EventTarget.prototype, 'dispatchEvent'], [EventTarget.prototype, 'addEventListener'],
    [window, 'setTimeout'], [performance, 'now'], [Reflect, 'apply']];
  for (var i = 0; i < replaced.length; i++) wrap(replaced[i][0], replaced[i][1]);
  var classes = ['Promise', 'CustomEvent', 'Proxy', 'Event'];
  for (var j = 0; j < classes.length; j++) wrapClass(classes[j]);
};
)JS";
}

// The engine's transport as a page finds it in its own world, if at all.
inline std::string transportFinder() {
    return R"JS(
window.findTransport = function () {
  var t = window.qt && window.qt.webChannelTransport;
  return t && typeof t.send === 'function' ? t : null;
};
)JS";
}

}  // namespace telvane::test
