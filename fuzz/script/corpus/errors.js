try { new host.Engine.GameObject(null).AddComponent("No.Such.Type"); } catch (e) { console.log(e.message); }
try { host.Engine.GameObject.Find(undefined); } catch (e) { console.log(e.message); }
try { require("../outside"); } catch (e) { console.log(e.message); }
try { host.Engine.Transform.prototype.SetParent.call({}, null); } catch (e) { console.log(e.message); }
var g = new host.Engine.GameObject("x"); host.Engine.Object.Destroy(g, 0);
setTimeout(function () { try { g.transform.position; } catch (e) { console.log(e.message); } }, 10);
throw new Error("module fails");
